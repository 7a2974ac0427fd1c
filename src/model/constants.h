#pragma once

#include "q720_version.h" // kApplicationVersion, from the project's version

// Program-wide constants shared by the file format, the trace names and the device checks.
namespace q720 {
inline constexpr char kDeviceName[] = "Q720";
// The file format has versions of its own: a program version without format changes keeps it.
inline constexpr char kFileFormatVersion[] = "1.15";
inline constexpr char kFileHeaderSuffix[] = "-Configuration-File";
} // namespace q720
