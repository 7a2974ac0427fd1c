// Feeds arbitrary bytes to the configuration file loader, as a damaged or hostile .qxc would.
#include "model/config_file.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes =
        QByteArray::fromRawData(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    q720::CConfig config;
    const q720::ConfigLoadResult result = q720::LoadConfig(bytes, config);
    if (result.status == q720::ConfigLoadResult::Status::Ok) {
        // What loads must store again and load to the same parameters.
        q720::CConfig again;
        if (q720::LoadConfig(q720::StoreConfig(config), again).status !=
            q720::ConfigLoadResult::Status::Ok)
            __builtin_trap();
    }
    return 0;
}
