#pragma once
// A fresh data root for one test; removed when the test ends. Its pdv.ini puts every TCP service on
// port 0 (any free port), so no test binds a port of the program; a test that needs a service's
// number sets it. It holds a sales-code key, as the start-up makes one for a new installation.
#include <gtest/gtest.h>
#include <QTemporaryDir>

#include "platform/dataroot.h"
#include "platform/passwords.h"

class TempRootTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(tmp.isValid());
        ASSERT_TRUE(DataRoot::use(tmp.path()));
        anyFreePorts();
        ASSERT_TRUE(passwords::makeSalesKey());
    }
    static void anyFreePorts();
    QString root() const { return tmp.path(); }
    QTemporaryDir tmp;
};
