/*
 * Runs an entry rule and reports which entry exception escaped it, with its fields, so a test
 * compares one value. The catch clauses are listed most derived first, so each type is reported as
 * its own kind.
 */
#pragma once

#include "entry/entry_errors.h"

#include <QString>
#include <ostream>

namespace q720::test {

// What an entry rule threw, by its most derived type, with its six fields.
struct Caught {
    enum Kind { Nothing, Input, Range, LowHigh };
    Kind kind = Nothing;
    int control = 0;
    int message = 0;
    int label = 0;
    QString prefix;
    QString argument1;
    QString argument2;
};

template <typename Rule> Caught Catch(Rule rule) {
    auto fields = [](Caught::Kind kind, const CQXException& e) {
        return Caught{kind,          e.ControlId(), e.MessageId(), e.LabelId(), e.CaptionPrefix(),
                      e.Argument1(), e.Argument2()};
    };
    try {
        rule();
    } catch (const CLowHighRangeException& e) {
        return fields(Caught::LowHigh, e);
    } catch (const CRangeException& e) {
        return fields(Caught::Range, e);
    } catch (const CInputException& e) {
        return fields(Caught::Input, e);
    }
    // No throw: kind Nothing, ids 0, empty strings; any other exception type leaves Catch.
    return {};
}

} // namespace q720::test
