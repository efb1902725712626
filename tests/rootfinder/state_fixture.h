// A test fixture that lends root_finder_state arrays of its own, so that a routine of the root
// finder can be run on a polynomial and a K polynomial chosen by the test.
#pragma once

#include <initializer_list>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "rootfinder/state.h"
#include "tests/support/vectors.h"

class RootFinderStateTest : public ::testing::Test {
protected:
    static constexpr int capacity = 21;

    void SetUp() override
    {
        RootFinderState& st = root_finder_state;
        st.poly = poly_;
        st.quot_poly = quot_poly_;
        st.k_poly = k_poly_;
        st.k_quot = k_quot_;
        st.k_saved = k_saved_;
        st.quot_saved = quot_saved_;
        st.k_quot_saved = k_quot_saved_;
        st.precision_eta = 1e-50;
        st.add_error = st.precision_eta;
        st.mul_error = st.precision_eta;
    }

    void TearDown() override
    {
        RootFinderState& st = root_finder_state;
        st.poly = st.quot_poly = st.k_poly = st.k_quot = st.k_saved = st.quot_saved = st.k_quot_saved = nullptr;
    }

    // P of degree n = ps.size() - 1 (sets degree) and K from ks.
    static void set_poly(const std::vector<double>& ps)
    {
        root_finder_state.degree = static_cast<int>(ps.size()) - 1;
        for (std::size_t i = 0; i < ps.size(); ++i) root_finder_state.poly[i] = ps[i];
    }
    static void set_k(const std::vector<double>& ks)
    {
        for (std::size_t i = 0; i < ks.size(); ++i) root_finder_state.k_poly[i] = ks[i];
    }

    // The texts of a[0 ... count - 1], for comparing arrays in one expectation.
    static std::vector<std::string> texts(const BcdReal* a, int count)
    {
        std::vector<std::string> t;
        for (int i = 0; i < count; ++i) t.push_back(text_of(a[i]));
        return t;
    }
    static std::vector<std::string> texts(std::initializer_list<BcdReal> values)
    {
        std::vector<std::string> t;
        for (const BcdReal& v : values) t.push_back(text_of(v));
        return t;
    }
    static std::vector<std::string> texts(const std::vector<double>& ds)
    {
        std::vector<std::string> t;
        for (double d : ds) t.push_back(text_of(d));
        return t;
    }

private:
    BcdReal poly_[capacity], quot_poly_[capacity], k_poly_[capacity], k_quot_[capacity], k_saved_[capacity],
        quot_saved_[capacity], k_quot_saved_[capacity];
};
