#pragma once

#include "TW_DS/job/job_control.h"
#include "TW_DS/job/settings_editor.h"

namespace kestra::twain {

class DatUserinterface final : public DataArgument<TW_USERINTERFACE> {
public:
    DatUserinterface(const SourceContext& source, JobControl& control, SettingsEditor& editor)
        : m_source(source), m_control(control), m_editor(editor) {}

    TwainResult handle(TW_UINT16 message, TW_USERINTERFACE* request) override;

private:
    TwainResult enableDsWithUi(TW_HANDLE parentWindow);
    TwainResult enableDsUiOnly(TW_HANDLE parentWindow);
    TwainResult showSettings(const SettingsEditor::Showing& showing);
    TwainResult disableDs();

    const SourceContext& m_source;
    JobControl& m_control;
    SettingsEditor& m_editor;
};

} // namespace kestra::twain
