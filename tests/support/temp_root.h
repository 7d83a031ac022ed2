#pragma once
// A fresh, empty data root for one test; removed when the test ends.
#include <gtest/gtest.h>
#include <QTemporaryDir>

#include "platform/dataroot.h"

class TempRootTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(tmp.isValid());
        ASSERT_TRUE(DataRoot::use(tmp.path()));
    }
    QString root() const { return tmp.path(); }
    QTemporaryDir tmp;
};
