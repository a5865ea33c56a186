# Writes a C++ file that holds the licence and the third-party notices as
# byte arrays, so the installed program prints them without the source tree.
# Run as: cmake -DLICENSE=<file> -DNOTICES=<file> -DOUTPUT=<file> -P embed_texts.cmake
# Or, for one file of data given back by a function of its own, as:
# cmake -DINPUT=<file> -DHEADER=<include> -DNAMESPACE=<ns> -DFUNCTION=<name>
#       -DOUTPUT=<file> -P embed_texts.cmake
# Or, for named files given back as one table by a function of its own, as:
# cmake -DRESOURCES=<name>=<file>|<name>=<file>... -DHEADER=<include> -DNAMESPACE=<ns>
#       -DFUNCTION=<name> -DOUTPUT=<file> -P embed_texts.cmake
function(embed_bytes file var)
  file(READ ${file} hex HEX)
  string(LENGTH "${hex}" length)
  if(length EQUAL 0)
    message(FATAL_ERROR "${file} is empty")
  endif()
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
  string(REGEX REPLACE "(0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,)" "\\1\n"
         bytes "${bytes}")
  set(${var} "${bytes}" PARENT_SCOPE)
endfunction()

if(DEFINED RESOURCES)
  string(REPLACE "|" ";" resources "${RESOURCES}")
  set(arrays "")
  set(rows "")
  set(index 0)
  foreach(resource ${resources})
    string(REGEX MATCH "^([^=]+)=(.+)$" matched "${resource}")
    embed_bytes(${CMAKE_MATCH_2} resource_bytes)
    string(APPEND arrays "constexpr unsigned char k${index}[] = {\n${resource_bytes}};\n")
    string(APPEND rows "      {\"${CMAKE_MATCH_1}\", {reinterpret_cast<const char*>(k${index}), sizeof k${index}}},\n")
    math(EXPR index "${index} + 1")
  endforeach()
  file(WRITE ${OUTPUT}.tmp
"// Generated at build time from the files it names.
#include \"${HEADER}\"

namespace ${NAMESPACE} {
namespace {
${arrays}}  // namespace

std::span<const Resource> ${FUNCTION}() {
  static const Resource kAll[] = {
${rows}  };
  return kAll;
}

}  // namespace ${NAMESPACE}
")
  file(COPY_FILE ${OUTPUT}.tmp ${OUTPUT} ONLY_IF_DIFFERENT)
  file(REMOVE ${OUTPUT}.tmp)
  return()
endif()

if(DEFINED FUNCTION)
  embed_bytes(${INPUT} input_bytes)
  get_filename_component(input_name ${INPUT} NAME)
  file(WRITE ${OUTPUT}.tmp
"// Generated from ${input_name} at build time.
#include \"${HEADER}\"

namespace ${NAMESPACE} {
namespace {
constexpr unsigned char kBytes[] = {
${input_bytes}};
}  // namespace

std::string_view ${FUNCTION}() {
  return {reinterpret_cast<const char*>(kBytes), sizeof kBytes};
}

}  // namespace ${NAMESPACE}
")
  file(COPY_FILE ${OUTPUT}.tmp ${OUTPUT} ONLY_IF_DIFFERENT)
  file(REMOVE ${OUTPUT}.tmp)
  return()
endif()

embed_bytes(${LICENSE} license_bytes)
embed_bytes(${NOTICES} notices_bytes)
file(WRITE ${OUTPUT}.tmp
"// Generated from LICENSE and THIRD_PARTY_NOTICES at build time.
#include \"internal/app/cli/license.hpp\"

namespace vantrel::app::cli {
namespace {
constexpr unsigned char kLicense[] = {
${license_bytes}};
constexpr unsigned char kNotices[] = {
${notices_bytes}};
}  // namespace

std::string_view LicenseText() {
  return {reinterpret_cast<const char*>(kLicense), sizeof kLicense};
}
std::string_view NoticesText() {
  return {reinterpret_cast<const char*>(kNotices), sizeof kNotices};
}

}  // namespace vantrel::app::cli
")
file(COPY_FILE ${OUTPUT}.tmp ${OUTPUT} ONLY_IF_DIFFERENT)
file(REMOVE ${OUTPUT}.tmp)
