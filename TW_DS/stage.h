#pragma once

namespace kestra::twain {

// The data source's own stages. They are TWAIN's states with one more in the middle, so that from DsEnabled on the
// numbers are one higher than the standard's.
enum class Stage {
    Presession = 1,
    DsmLoaded, // starting up
    DsmOpen,   // closed
    DsOpen,    // connected to the scanner
    DsConfig,  // the scanner has its profile and sheet count, and the delivery of images is held
    DsEnabled, // scanning, or showing the settings interface
    XferReady, // an image or an error waits for the application
    Xferring,  // the application has begun to take the image
};

} // namespace kestra::twain
