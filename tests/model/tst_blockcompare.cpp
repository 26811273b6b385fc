// The block comparison behind verifying a write and reading twice.

#include "BlockCompare.h"
#include "TestMain.h"

#include <QTest>

using namespace kx5n;

class TestBlockCompare : public QObject {
    Q_OBJECT
private slots:
    void differing_data() {
        QTest::addColumn<QByteArray>("received");
        QTest::addColumn<QList<int>>("blocks");
        // Every byte of the expected image is 0x5A; its 2032 bytes make 127 blocks of 16, numbered
        // 0 to 126.
        QByteArray image(2032, '\x5A');
        QTest::newRow("identical") << image << QList<int>{};
        QByteArray first = image;
        first[0] = 0;
        QTest::newRow("first byte") << first << QList<int>{0};
        QByteArray last = image;
        last[2031] = 0;
        // Byte 2031 is in block 126, since 2031 / 16 = 126 rounded down.
        QTest::newRow("last byte of the radio") << last << QList<int>{126};
        QByteArray two = image;
        // Byte 95 is the last of block 5 and byte 96 the first of block 6, so one change on each
        // side of the boundary reports both blocks.
        two[16 * 5 + 15] = 1;
        two[16 * 6] = 1;
        QTest::newRow("neighbouring blocks") << two << QList<int>{5, 6};
        // Cutting 20 bytes leaves 2012: block 125 (bytes 2000 to 2015) loses its last four bytes
        // and block 126 loses all of them, so both count as differing.
        QTest::newRow("short answer") << image.left(2032 - 20) << QList<int>{125, 126};
        // Bytes received past the 2032 of the expected image form a block that is not compared.
        QTest::newRow("file-only block is not compared")
            << image + QByteArray(16, '\1') << QList<int>{};
    }
    void differing() {
        QFETCH(QByteArray, received);
        QFETCH(QList<int>, blocks);
        QCOMPARE(DifferingBlocks(QByteArray(2032, '\x5A'), received), blocks);
    }

    void line() {
        QByteArray sent(2032, '\0');
        QByteArray held = sent;
        held[16 * 9 + 1] = '\x12';
        // Byte 145 is byte 1 of block 9; 0x090 is the block's byte offset, 9 × 16 = 144, and each
        // side shows its 16 bytes in hex after its label.
        QCOMPARE(BlockDifferenceLine(9, sent, held, QStringLiteral("wrote"),
                                     QStringLiteral("radio holds")),
                 QStringLiteral("Block 9 (0x090) differs: wrote 00 00 00 00 00 00 00 00 00 00 00 "
                                "00 00 00 00 00, radio holds 00 12 00 00 00 00 00 00 00 00 00 00 "
                                "00 00 00 00"));
    }
};

KX5N_TEST_GUILESS_MAIN(TestBlockCompare)
#include "tst_blockcompare.moc"
