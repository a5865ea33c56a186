// Masking of a report's texts before it is assembled: credentials always,
// host names and resolver addresses in the names mode. Pseudonyms are issued
// in the order texts are masked, so the order here is part of the result:
// rows in walking order (detail, then each finding: summary, then body
// fields), then the notes.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "internal/core/redact/redaction.hpp"
#include "internal/core/report/report.hpp"

namespace vantrel::core::report {

// Identifiers, statuses, reasons, kinds and note fields stay as they are.
void Mask(redact::Redaction& redaction, std::span<LayerResult> rows, std::span<Note> notes);

// The summary, then the fields of the finding's body that can carry a
// credential or a name.
void MaskFinding(redact::Redaction& redaction, Finding& finding);

// A fix command masked everywhere but in its placeholders, which stay
// exactly as written for the person who replaces them.
std::string MaskBetween(redact::Redaction& redaction, std::string_view command,
                        std::span<const std::string> placeholders);

}  // namespace vantrel::core::report
