/*
 * Restores the chosen elements on a copy of the document and runs the rules of the affected
 * dialogs on that copy. The copy is written back only when no rule throws.
 */
#include "entry/take_back.h"

#include "entry/dialog_rules.h"
#include "entry/entry_errors.h"

#include <algorithm>

namespace q720 {

namespace {

void CopyElement(const CConfig& from, CConfig& to, const ConfigField& field, int element) {
    std::visit(
        [&](auto member) {
            const auto& source = from.*member;
            auto& target = to.*member;
            if constexpr (kFourElements<std::remove_cvref_t<decltype(source)>>)
                to.SetIfChanged(target[size_t(element)], source[size_t(element)]);
            else
                to.SetIfChanged(target, source);
        },
        field.member);
}

} // namespace

bool TakeBack(const CConfig& before, CConfig& document, std::span<const ParameterDifference> chosen,
              IUserMessages& messages) {
    // Working on a copy leaves the document untouched when a rule fails. With nothing chosen, no
    // dialog runs and the copy, equal to the document, is taken.
    CConfig after = document;
    for (const ParameterDifference& d : chosen)
        CopyElement(before, after, *d.field, d.element);
    const auto owns = [&chosen](ConfigDialog dialog) {
        return std::any_of(chosen.begin(), chosen.end(), [dialog](const ParameterDifference& d) {
            return d.field->dialog == dialog;
        });
    };
    try {
        // The dialogs' own lists keep to their tables, so their code rules are not run.
        for (ConfigDialog dialog : kConfigurationDialogs)
            if (owns(dialog))
                RunDialogRules(dialog, after, false);
    } catch (const CQXException& e) {
        // Only the first broken rule is reported, because its throw leaves the loop over the
        // dialogs.
        e.ReportError(messages);
        return false;
    }
    document = after;
    return true;
}

} // namespace q720
