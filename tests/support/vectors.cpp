/*
 * Parses vector files into cases and runs routines on them, comparing results as hex text so that
 * a mismatch prints both records. The two vector checks get their cases through load_vectors,
 * which filters what load_case_lines parsed. Every check is a nonfatal EXPECT, so one failing case
 * does not stop the later ones.
 */
#include "tests/support/vectors.h"

#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

std::vector<VectorCase> load_case_lines(const std::string& relative)
{
    std::vector<VectorCase> cases;
    std::ifstream in(fixture_path(relative));
    // Does not return on failure: the loop below then reads nothing and the caller gets an empty
    // list.
    EXPECT_TRUE(in.good()) << "missing fixture file " << relative;
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        std::istringstream words(line);
        VectorCase c;
        c.line = number;
        if (!(words >> c.op)) continue;
        std::string word;
        while (words >> word && word != "->") c.args.push_back(word);
        // The result is everything after "->" (texts may not contain spaces, but keep it whole).
        std::getline(words >> std::ws, c.result);
        cases.push_back(c);
    }
    return cases;
}

std::vector<VectorCase> load_vectors(const std::string& file, const std::string& op)
{
    std::vector<VectorCase> cases;
    for (const VectorCase& c : load_case_lines("vectors/" + file))
        if (c.op == op) cases.push_back(c);
    // Without this, a misspelled operation would run no case and pass.
    EXPECT_FALSE(cases.empty()) << "no " << op << " cases in " << file;
    return cases;
}

void expect_exact_results(std::span<const ExactUnaryCase> cases)
{
    for (const ExactUnaryCase& c : cases)
        EXPECT_EQ(record_to_hex(result_of(c.fn, c.x)), record_to_hex(c.expected)) << c.name;
}

void expect_unary_vectors(const std::string& file, const std::string& op, UnaryRoutine fn)
{
    for (const VectorCase& c : load_vectors(file, op)) {
        // at() throws on a case with no argument, which makes the plain index in the message below
        // valid.
        const BcdReal x = record_from_hex(c.args.at(0));
        EXPECT_EQ(record_to_hex(result_of(fn, x)), c.result)
            << op << " " << c.args[0] << " (" << file << " line " << c.line << ")";
        BcdReal in_place = x;
        fn(&in_place, &in_place);
        EXPECT_EQ(record_to_hex(in_place), c.result) << op << " in place, " << file << " line " << c.line;
    }
}

void expect_binary_vectors(const std::string& file, const std::string& op, BinaryRoutine fn)
{
    for (const VectorCase& c : load_vectors(file, op)) {
        const BcdReal a = record_from_hex(c.args.at(0));
        const BcdReal b = record_from_hex(c.args.at(1));
        EXPECT_EQ(record_to_hex(result_of(fn, a, b)), c.result)
            << op << " " << c.args[0] << " " << c.args[1] << " (" << file << " line " << c.line << ")";
        // Each aliased call overwrites its own copy, leaving a and b intact for the next one.
        BcdReal first = a;
        fn(&first, &b, &first);
        EXPECT_EQ(record_to_hex(first), c.result) << op << " into its first argument, " << file << " line " << c.line;
        BcdReal second = b;
        fn(&a, &second, &second);
        EXPECT_EQ(record_to_hex(second), c.result) << op << " into its second argument, " << file << " line " << c.line;
    }
}
