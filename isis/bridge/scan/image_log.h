#pragma once

namespace kestra::isis {

class BridgeLog;
struct ScannedImage;

// What an image is the first of.
enum class Arrival { NewSheet, NewSide, SameSide };

// Logs the header of an image: what belongs to the sheet or the side only with its first image.
void logImage(const BridgeLog& log, const ScannedImage& image, Arrival arrival);

} // namespace kestra::isis
