// What the host and the next drivers are told about a page.
#pragma once

#include "isis/bridge/scan/document.h"
#include "isis/bridge/tags/tag_model.h"

namespace kestra::isis {

// Fills the tags of the last page and of its barcodes, for the side of the current window.
void PageInfoToTags(TagModel& tags, const DocRecord& doc, const ImageSlot& slot);

// Makes TAG_BARDATA_TYPE and TAG_BARDATA_TEXT show one of the page's codes. Tells whether the page has that many.
bool selectBarcode(TagModel& tags, size_t index);

// A message for a next driver. It owns what its `p2` points to, since that driver may call back and end the page.
struct Announcement {
    uint16_t message;
    Tag tag = 0;
    Rational number; // a long is the numerator
    std::string text;

    Param p2() const;
};

using Announcements = std::vector<Announcement>;

// The page's attributes, short of its barcodes. Without `doc`, or without image data, the page is announced as deleted.
Announcements announcePage(const TagModel& tags, const DocRecord* doc, size_t stream);

// The selected barcode.
Announcements announceBarcode(const TagModel& tags, bool withTags);

// Whether the host has asked for any kind of code.
bool reportsCodes(const TagModel& tags);

} // namespace kestra::isis
