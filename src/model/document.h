#pragma once

#include "model/config.h"
#include "model/device_info.h"
#include "model/file_store.h"
#include "model/user_messages.h"

#include <QString>
#include <array>
#include <cstdint>

namespace q720 {

// The single configuration document: one parameter set and one device record, the file they
// were read from or saved to, and whether they differ from it. The desktop program wraps it
// in its windows; the command-line tool uses it as it is.
class CQX1720_Document {
public:
    explicit CQX1720_Document(IUserMessages& messages, FileStore* files = nullptr);

    std::array<CDeviceInfo, 1> deviceInfo;
    std::array<CConfig, 1> config;
    uint16_t deviceKnownBits = 0;
    uint8_t currentModule = 0;

    // True after New, false once a file was loaded or stored.
    bool isNewDocument = true;
    // The configuration file last opened or saved; empty after New.
    QString currentFilePath;

    CConfig& Config() { return config[currentModule]; }
    const CConfig& Config() const { return config[currentModule]; }
    CDeviceInfo& DeviceInfo() { return deviceInfo[currentModule]; }

    // Standard parameters, no file. The device record is kept.
    void OnNewDocument();
    // Loads the file. A file that cannot be read leaves the document as it was; a file that was
    // read but refused leaves a New document. Every refusal has been reported to the user.
    bool OnOpenDocument(const QString& path);
    // Stores the parameter set; on failure the previous file is untouched and the user told
    // why (no space left, permission denied, a link not followed, ...).
    bool OnSaveDocument(const QString& path);

    bool IsModified() const { return modified_; }
    void SetModifiedFlag(bool modified) { modified_ = modified; }
    // The file's path; empty for a new document.
    const QString& PathName() const { return pathName_; }
    // The file's name, or "NoName" for a new document.
    QString Title() const;
    // The format version text of the file last loaded (empty after New).
    const QByteArray& FileVersion() const { return fileVersion_; }

private:
    // The toolkit's message, and on a second line why, when that is known.
    void ReportFileError(const char* text, const QString& reason = {});

    IUserMessages& messages_;
    FileStore defaultFiles_;
    FileStore* files_;
    bool modified_ = false;
    QString pathName_;
    QByteArray fileVersion_;
};

} // namespace q720
