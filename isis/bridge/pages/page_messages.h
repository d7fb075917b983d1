#pragma once

#include "isis/bridge/driver_chain.h"
#include "isis/bridge/pages/page_source.h"
#include "isis/bridge/pages/page_tags.h"

namespace kestra::isis {

// The messages with which the host takes a page:
//
//   PIX_DRV_STACK, PIX_DRV_SPAGE, PIX_DRV_DATA until the end of the zone, PIX_DRV_FORWARD, and the end messages.
//
// Only PIX_DRV_ESTACK moves on to the next image. An end message before the end of the data abandons the whole scan.
class PageMessages {
public:
    PageMessages(Context& context, PageSource& source, DriverChain& chain, Monitor<Parameters>& parameters)
        : m_context(context), m_source(source), m_chain(chain), m_parameters(parameters) {}

    Status stack(uint32_t& answer);
    Status startPage();

    // Answers how many bytes there are in `buffer`, or an error in the host's form.
    Status data(size_t size, uint8_t* buffer);

    // Tells the next driver about the page.
    void forward();

    void end(uint16_t message);

private:
    Status skipEmptyWindow();
    void ForwardBarData(bool withTags);
    void send(const NextDriverEntry& target, const Announcements& announcements);

    Context& m_context;
    PageSource& m_source;
    DriverChain& m_chain;
    Monitor<Parameters>& m_parameters;
    bool m_pageInProgress = false;
};

} // namespace kestra::isis
