#pragma once
#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <string_view>

namespace pelix::test {

// A name for a case of a value-parameterised test, made of its text: gtest takes only
// letters, digits and '_', so "(print 1 2)" becomes "print_1_2". The case's index ends
// the name, which keeps cases of the same text apart. A text of punctuation only is spelt
// in hexadecimal ("(" is "x28_3"); a null or empty text is "empty" and its index.
std::string caseName(std::string_view text, std::size_t index);
inline std::string caseName(const char *text, std::size_t index)
{
    return caseName(std::string_view(text ? text : ""), index);
}

// The name generator that names each case by one of its fields, for
// INSTANTIATE_TEST_SUITE_P(Table, Suite, testing::Values(...), namedBy(&Case::name)).
// A field that is a name already ("StringContinues") is kept as it stands.
template <class Case, class Field>
auto namedBy(Field Case::*field)
{
    return [field](const testing::TestParamInfo<Case> &info) { return caseName(info.param.*field, info.index); };
}

} // namespace pelix::test
