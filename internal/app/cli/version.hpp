// The text --version prints, and the versions it names.
#pragma once

#include <string>

namespace vantrel::app::cli {

inline constexpr const char* kProgramVersion = "0.3.0";
inline constexpr const char* kReportSchemaVersion = "2.5";
inline constexpr const char* kToolSchemaVersion = "1.0";

// The platform words of this build, as the report writes them.
inline constexpr const char* kOS = "linux";
#if defined(__x86_64__)
inline constexpr const char* kArch = "amd64";
#elif defined(__aarch64__)
inline constexpr const char* kArch = "arm64";
#else
#error "no platform word for this processor"
#endif

std::string VersionText();

}  // namespace vantrel::app::cli
