#include "tests/support/vectors.h"

#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

std::string fixture_path(const std::string& relative) { return std::string(BCD_FIXTURE_DIR) + "/" + relative; }

std::vector<VectorCase> load_case_lines(const std::string& relative)
{
    std::vector<VectorCase> cases;
    std::ifstream in(fixture_path(relative));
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
    EXPECT_FALSE(cases.empty()) << "no " << op << " cases in " << file;
    return cases;
}

BcdReal record_from_hex(const std::string& hex)
{
    const std::string digits = !hex.empty() && hex[0] == '#' ? hex.substr(1) : hex;
    EXPECT_EQ(digits.size(), 64u) << "bad record " << hex;
    std::uint8_t bytes[32] = {};
    for (std::size_t i = 0; i < 32 && 2 * i + 1 < digits.size(); ++i)
        bytes[i] = static_cast<std::uint8_t>(std::stoul(digits.substr(2 * i, 2), nullptr, 16));
    return BcdReal(bytes);
}

std::string record_to_hex(const BcdReal& value)
{
    static const char hex[] = "0123456789abcdef";
    const auto* bytes = reinterpret_cast<const unsigned char*>(&value);
    std::string out;
    for (int i = 0; i < 32; ++i) {
        out += hex[bytes[i] >> 4];
        out += hex[bytes[i] & 15];
    }
    return out;
}

BcdReal record_from_text(const std::string& text)
{
    BcdReal r;
    bcd_from_string(text.c_str(), &r);
    return r;
}

std::string record_to_text(const BcdReal& value)
{
    BcdText text;
    bcd_to_text(&value, &text);
    return text.chars;
}

BcdReal record_with_flags(BcdReal value, std::uint8_t flags)
{
    value.flags = flags;
    return value;
}

void expect_exact_results(std::span<const ExactUnaryCase> cases)
{
    for (const ExactUnaryCase& c : cases) {
        BcdReal r;
        c.fn(&c.x, &r);
        EXPECT_EQ(record_to_hex(r), record_to_hex(c.expected)) << c.name;
    }
}

void expect_unary_vectors(const std::string& file, const std::string& op, UnaryRoutine fn)
{
    for (const VectorCase& c : load_vectors(file, op)) {
        const BcdReal x = record_from_hex(c.args.at(0));
        BcdReal r;
        fn(&x, &r);
        EXPECT_EQ(record_to_hex(r), c.result) << op << " " << c.args[0] << " (" << file << " line " << c.line << ")";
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
        BcdReal r;
        fn(&a, &b, &r);
        EXPECT_EQ(record_to_hex(r), c.result)
            << op << " " << c.args[0] << " " << c.args[1] << " (" << file << " line " << c.line << ")";
        BcdReal first = a;
        fn(&first, &b, &first);
        EXPECT_EQ(record_to_hex(first), c.result) << op << " into its first argument, " << file << " line " << c.line;
        BcdReal second = b;
        fn(&a, &second, &second);
        EXPECT_EQ(record_to_hex(second), c.result) << op << " into its second argument, " << file << " line " << c.line;
    }
}
