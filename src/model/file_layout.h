#pragma once

#include "model/config_fields.h"

#include <optional>
#include <span>

// Where each parameter stands in a .qxc file. A field is stored by the type of its member: a
// real as 8 bytes, a code as one byte, an integer as 4 bytes (all little-endian), a text with its
// length in front.
namespace q720 {

struct FileField {
    FileField(ConfigMember member, int element = 0, std::optional<double> newerThan = {})
        : member(member), element(element), newerThan(newerThan) {}

    ConfigMember member;
    int element; // of a four-element member
    // Files of this version and older predate the field and lack it; unset: every file holds it.
    std::optional<double> newerThan;

    bool HeldBy(double version) const { return !newerThan || version > *newerThan; }
};

// The fields in the order of the file, after its header and version texts.
std::span<const FileField> FileLayout();

} // namespace q720
