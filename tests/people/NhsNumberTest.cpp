/*
 * Checks NHS number validation and the check digit on ten- and nine-digit strings, including the
 * 3-3-4 grouped form and nine digits that have no check digit.
 */
#include "people/NhsNumber.h"
#include "support/TestRegistry.h"

#include <QTest>

using namespace kest;

class NhsNumberTest : public QObject {
    Q_OBJECT
private slots:
    void tenDigitsWithTheirCheckDigit_data()
    {
        QTest::addColumn<QString>("number");
        QTest::addColumn<bool>("valid");
        QTest::newRow("as stored") << "9434765919" << true;
        QTest::newRow("as printed") << "943 476 5919" << true;
        // 4×10 + 2×2 = 44 leaves remainder 0 by 11, and 11 − 0 = 11 becomes check digit 0.
        QTest::newRow("check digit 0") << "4000000020" << true;
        QTest::newRow("wrong check digit") << "9434765918" << false;
        QTest::newRow("nine digits") << "943476591" << false;
        QTest::newRow("eleven digits") << "94347659190" << false;
        QTest::newRow("letters") << "94347659A9" << false;
        // Spaces are accepted only in the 3-3-4 grouping.
        QTest::newRow("spaced oddly") << "94 3476 5919" << false;
        // 000000001 weighs 2: the check digit would be 11 - 2 = 9.
        QTest::newRow("small") << "0000000019" << true;
        // Nine digits whose remainder leaves 10 have no NHS number at all.
        QTest::newRow("remainder ten") << "0000000060" << false;
    }
    void tenDigitsWithTheirCheckDigit()
    {
        QFETCH(QString, number);
        QFETCH(bool, valid);
        QCOMPARE(people::isNhsNumber(number), valid);
    }

    void checkDigitOfNineDigits()
    {
        // 9×10 + 4×9 + 3×8 + 4×7 + 7×6 + 6×5 + 5×4 + 9×3 + 1×2 = 299, remainder 2 by 11, and 11 −
        // 2 = 9.
        QCOMPARE(people::nhsCheckDigit(u"943476591"), std::optional<int>(9));
        QCOMPARE(people::nhsCheckDigit(u"000000006"), std::optional<int>());
    }
};
KEST_TEST(NhsNumberTest)

#include "NhsNumberTest.moc"
