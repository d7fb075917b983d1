/*
 * Fills the whole capability table by handing one Rows object to a function for each group. A new
 * group is offered only once it is called here, and its place in the sequence does not decide
 * whose default wins on a shared field.
 */
#include "TW_DS/table/capabilities.h"

#include "TW_DS/table/rows.h"

namespace kestra::twain {

void addCapabilities(TableBuilder& builder) {
    Rows table(builder);
    addStandardImage(table);
    addStandardDevice(table);
    addStandardPrinter(table);
    addIdentity(table);
    addStreams(table);
    addBitonal(table);
    addImageSections(table);
    addColorDetection(table);
    addBlankPages(table);
    addFeeder(table);
    addButtons(table);
    addPresettings(table);
    addDropOut(table);
    addImageDeletion(table);
    addPaper(table);
    addRotationAndDeskew(table);
    addDoubleFeed(table);
    addTransport(table);
    addPatchCodes(table);
    addBarcodes(table);
    addIntegrity(table);
    addCounters(table);
    addImprinters(table);
    addBatesStamps(table);
    addInterfacing(table);
}

} // namespace kestra::twain
