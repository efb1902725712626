#include "tests/support/vectors.h"

#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

std::string fixture_path(const std::string& relative)
{
    return std::string(BCD_FIXTURE_DIR) + "/" + relative;
}

std::vector<VectorCase> load_vectors(const std::string& file, const std::string& op)
{
    std::vector<VectorCase> cases;
    std::ifstream in(fixture_path("vectors/" + file));
    EXPECT_TRUE(in.good()) << "missing vector file " << file;
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        std::istringstream words(line);
        VectorCase c;
        c.line = number;
        if (!(words >> c.op) || c.op != op) continue;
        std::string word;
        while (words >> word && word != "->") c.args.push_back(word);
        // The result is everything after "->" (texts may not contain spaces, but keep it whole).
        std::getline(words >> std::ws, c.result);
        cases.push_back(c);
    }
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
