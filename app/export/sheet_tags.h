#pragma once

#include <string>

#include "platform/sheet_data/sheet_data.h"

namespace flipstrip {

// The tags of a sheet, one a line in the file's order: its name, its frames (first-last, counted
// from 0 in the file's order) and its direction as the file writes it, with a tab between them.
// Empty for a sheet without tags.
std::string TagListing(const SheetData& sheet);

// Throws EExportError (kNoSuchTag, naming the sheet's tags, or kNoTagsAtAll) unless a tag of the
// sheet has that name.
void CheckTagExists(const SheetData& sheet, const std::string& name);

}  // namespace flipstrip
