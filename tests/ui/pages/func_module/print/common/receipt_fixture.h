/*
 * Gives each receipt test a store in its own temporary folder, holding a user, a corporation and
 * its full record, and builds sales in memory. SetUp points the storage at the folder before init
 * and saves the records after it; TearDown takes the folder setting back. The two static builders
 * don't touch the store: one makes a line, the other sums lines into a sale.
 */
#pragma once
// A private store with a signed-in merchant for the receipt tests, and sales to print.
#include "api_center/model/bill/sale.h"
#include "storage/print_storage.h"
#include "storage/storage.h"
#include "storage/user_storage.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

class ReceiptStoreTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure here keeps the test body from running against some other folder.
        ASSERT_TRUE(_receiptDir.isValid());
        Storage::resetForTest();
        Storage::setFolderForTest(_receiptDir.path());
        Storage::init();
        UserStorage::saveUserInfo(Json{{"uid", 11}, {"access_token", "u-token"}});
        UserStorage::saveBaseCorpInfo(Json{{"corp_id", 22}, {"access_token", "c-token"}});
        UserStorage::saveFullCorpInfo(Json{{"corp_id", 22}, {"name", "收银台"}, {"industry", "便利店"}});
    }
    void TearDown() override
    {
        Storage::resetForTest();
        Storage::setFolderForTest(QString());
    }

    static SaleItem receiptLine(const QString &name, double qty, double prc, double amt, const QString &unit = QStringLiteral("瓶"))
    {
        SaleItem item;
        item.product_name = name;
        item.qty = qty;
        item.prc = prc;
        item.amt = amt;
        item.unit_name = unit;
        return item;
    }
    static Sale receiptSale(const QList<SaleItem> &items)
    {
        Sale sale;
        sale.base.code = QStringLiteral("XS20261215001");
        sale.base.create_at = QStringLiteral("2026-12-15 10:00:00");
        sale.base.acct_name = QStringLiteral("现金");
        sale.base.price_float_num = 2;
        sale.base.qty_float_num = 2;
        sale.items = items;
        // All four sums get the same total, so a test that wants a discount sets them afterwards.
        for (const SaleItem &i : items) {
            sale.base.bill_amt += i.amt;
            sale.base.disc_amt += i.amt;
            sale.base.total_amt += i.amt;
            sale.base.total_pay_amt += i.amt;
        }
        return sale;
    }

    QTemporaryDir _receiptDir;
};
