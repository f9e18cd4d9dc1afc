// The ranges in words.
#include "settings/FieldRanges.h"

#include "platform/base/NumberText.h"

// Builds the phrase that ends the settings file's number and range errors.
std::string AllowedRangeText(const FieldRange& range) {
  return "allowed " + FormatDouble(range.min) + " to " + FormatDouble(range.max) + " " + range.unit;
}
