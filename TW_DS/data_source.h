#pragma once

#include "TW_DS/job/job_control.h"
#include "TW_DS/job/settings_editor.h"
#include "TW_DS/manager/dat_entrypoint.h"
#include "TW_DS/triplets/dat_capabilities.h"
#include "TW_DS/triplets/dat_customdsdata.h"
#include "TW_DS/triplets/dat_extimageinfo.h"
#include "TW_DS/triplets/dat_filesystem.h"
#include "TW_DS/triplets/dat_identity.h"
#include "TW_DS/triplets/dat_pendingxfers.h"
#include "TW_DS/triplets/dat_userinterface.h"
#include "TW_DS/triplets/small_handlers.h"
#include "TW_DS/triplets/transfers.h"

#include <kestra/twain_custom.h>

namespace kestra::twain {

// The whole data source: it owns the parts, joins them up, and hands each triplet to its handler.
//
// Three kinds of thread meet in it. The application's send triplets, one at a time (ApplicationState). The API's bring
// images and control messages; they send no command, run no code of the application's and never wait for a triplet,
// except that an image waits for the slot (TransferSlot). The source's own carry the notifications (Notifier) and wait
// for a scan to stop (ScanStopper).
//
// Lock order (lock_order.h): the turn, the API's control messages, the image slot or the settings editor, the device
// events, then any one leaf, and the log.
class DataSource final : private CapabilityHost, private ScannerListener {
public:
    // Loads the API from the folder and leaves the source in Stage::DsmOpen. Without the API, opening fails.
    DataSource(Configuration configuration, const std::filesystem::path& folder);

    // Ends the scan and the connection, in any stage. It is fit to run under the loader lock.
    ~DataSource();

    TW_UINT16 dsEntry(const TW_IDENTITY* origin, TW_UINT32 group, TW_UINT16 type, TW_UINT16 message, TW_MEMREF data);

private:
    void registerHandlers();
    TwainResult dispatch(TW_UINT32 group, TW_UINT16 type, TW_UINT16 message, TW_MEMREF data);

    Stage stage() const override { return m_state.stage(); }
    TwainResult prepareScanner() override { return m_control.prepareScanner(); }
    void leaveConfigStage() override;
    bool twain2Pair() const override { return m_state.originSpeaksTwain2(); }
    bool twain22Pair() const override { return m_state.originSpeaksTwain2(2); }
    std::optional<Camera> fileSystemCamera() const override { return m_fileSystem.currentCamera(); }
    void setMinimumSizes(int32_t front, int32_t back) override { m_slot.setMinimumSizes(front, back); }
    ImageTime imageTime() const override;

    void ImageCB(const ImageProperties_t& properties, platform::SharedBuffer file) override;
    void ScannerControlCB(uint32_t type, uint32_t value, const std::string& text) override;
    void profileListRequested() override;

    const Configuration m_configuration;
    ApplicationState m_state;
    DatEntrypoint m_manager{m_state};
    Notifier m_notifier{m_manager};
    KestraScannerInterface m_scanner;
    SourceProfile m_profiles;
    DatCapabilities m_capabilities;
    DatDeviceEvents m_events;
    TransferSlot m_slot;

    const SourceContext m_source;
    JobControl m_control{m_source};
    SettingsEditor m_editor{m_source};

    DatCustomdsdata m_customData{m_source};
    DatEvent m_event;
    DatFilesystem m_fileSystem{m_state};
    DatIdentity m_identity{m_source, m_manager, m_capabilities};
    DatMetrics m_metrics{m_slot};
    DatPendingxfers m_pendingXfers{m_source, m_control};
    DatSetupfilexfer m_setupFileXfer;
    DatSetupmemxfer m_setupMemXfer{m_slot};
    DatStatus m_status;
    DatTrays m_feeder{m_scanner, KESDAT_FEEDER};
    DatTrays m_output{m_scanner, KESDAT_OUTPUT};
    DatUserinterface m_userInterface{m_source, m_control, m_editor};
    DatXfergroup m_xferGroup;
    DataGroup m_controlGroup;

    DatImageinfo m_imageInfo{m_source};
    DatImagelayout m_imageLayout{m_source};
    DatExtimageinfo m_extImageInfo{m_source, m_imageLayout};
    DatIccProfile m_iccProfile{m_source};
    DatImagenativexfer m_nativeXfer{m_source};
    DatImagememxfer m_memXfer{m_source, TWSX_MEMORY};
    DatImagememxfer m_memFileXfer{m_source, TWSX_MEMFILE};
    DatImagefilexfer m_fileXfer{m_state};
    DataGroup m_imageGroup;
};

} // namespace kestra::twain
