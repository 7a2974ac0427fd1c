#pragma once

// Program-wide constants shared by the file format, the trace names and the device checks.
namespace q720 {
inline constexpr char kDeviceName[] = "Q720";
inline constexpr char kFileFormatVersion[] = "1.15";
inline constexpr char kApplicationVersion[] = "1.16";
inline constexpr char kFileHeaderSuffix[] = "-Configuration-File";
} // namespace q720
