// A test fixture that puts a scripted sequence of draws in place of rand.
#pragma once

#include "random_values.h"

#include <gtest/gtest.h>

#include <deque>
#include <initializer_list>

class ScriptedDraws : public ::testing::Test {
  protected:
    // Clears whatever an earlier test may have left, then routes every randomDraw call to Next.
    void SetUp() override {
        script().clear();
        randomDraw = Next;
    }
    void TearDown() override {
        randomDraw = saved;
        EXPECT_TRUE(script().empty()) << script().size() << " scripted draws not taken";
    }

    static void Script(std::initializer_list<int> draws) {
        script().insert(script().end(), draws.begin(), draws.end());
    }
    static size_t Left() { return script().size(); }

  private:
    // A function-local static, because Next is a plain function pointer with no fixture to hold
    // state; every test shares this one queue.
    static std::deque<int>& script() {
        static std::deque<int> draws;
        return draws;
    }
    // An empty script draws 0.
    static int Next() {
        if (script().empty())
            return 0;
        int draw = script().front();
        script().pop_front();
        return draw;
    }
    // Captured when the fixture is built, before SetUp replaces randomDraw, so that TearDown can
    // restore it.
    int (*saved)() = randomDraw;
};
