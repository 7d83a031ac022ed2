/*
 * Checks that lookup by name matches case exactly, so "Suco" and "SUCO" stay apart and "suco"
 * finds nothing, and that lookup by code finds only the code given.
 */
#include <gtest/gtest.h>

#include "consumption/products.h"
#include "consumption_fixture.h"

class ProductLookupTest : public ConsumptionTest {};

TEST_F(ProductLookupTest, ExactNameAndCode) {
    addProduct("Suco", 4, "BEBIDA");
    addProduct("SUCO", 5.5, "BEBIDA", 7);
    EXPECT_EQ(Products::byName(db(), "SUCO")->price, Money::fromCents(550));
    EXPECT_EQ(Products::byName(db(), "Suco")->price, Money::fromReais(4));
    EXPECT_FALSE(Products::byName(db(), "suco"));
    EXPECT_EQ(Products::byCode(db(), 7)->produto, "SUCO");
    EXPECT_FALSE(Products::byCode(db(), 8));
}
