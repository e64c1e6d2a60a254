/*
 * Checks the choice and formatting of the two displayed prices. Retail comes from the custom_prc1
 * pair and vip from the custom_prc2 pair; each takes its minimum, or its maximum when the minimum
 * is zero, and is rounded to the given digits.
 */
#include "api_center/model/product/product_trans.h"

#include <gtest/gtest.h>

TEST(ProductTransItemPrice, MinimumUnlessZeroThenMaximum)
{
    struct Row {
        double min1, max1, min2, max2;
        int digits;
        const char *retail;
        const char *vip;
    };
    // Halves round up on the decimal text: 12.5 with no digits gives 13, and 2.675 gives 2.68.
    // With both bounds zero the result is simply zero.
    const Row rows[] = {
        {0.0, 12.5, 0.0, 11.0, 2, "12.50", "11.00"},
        {0.00000005, 9.9, -0.00000005, 8.0, 2, "9.90", "8.00"}, // within 1e-7 of zero
        {0.0000002, 9.9, 3.0, 8.0, 2, "0.00", "3.00"},          // just outside: a real price
        {3.456, 5.0, 3.455, 5.0, 2, "3.46", "3.46"},
        {2.675, 0.0, 1.005, 0.0, 2, "2.68", "1.01"}, // the decimal text, not the binary value
        {12.5, 0.0, 0.0, 0.0, 0, "13", "0"},
        {6.8, 9.0, 6.5, 9.0, 3, "6.800", "6.500"},
    };
    for (const Row &r : rows) {
        ProductTransItem item;
        item.min_custom_prc1 = r.min1;
        item.max_custom_prc1 = r.max1;
        item.min_custom_prc2 = r.min2;
        item.max_custom_prc2 = r.max2;
        const auto [retail, vip] = item.getRetailAndVipPrice(r.digits);
        EXPECT_EQ(retail.toStdString(), r.retail) << r.min1 << " " << r.max1;
        EXPECT_EQ(vip.toStdString(), r.vip) << r.min2 << " " << r.max2;
    }
}
