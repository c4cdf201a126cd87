#include "qt/calculator_popup.h"
#include "qt/jv_calc_edit.h"

#include <QApplication>
#include <QClipboard>
#include <QSignalSpy>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <QtTest>

// A shown window with the field and a second field to move the focus to.
class CalcEditFixture {
public:
    explicit CalcEditFixture(const QLocale& locale = QLocale(QLocale::English, QLocale::UnitedStates)) {
        window.setLocale(locale);
        auto* layout = new QVBoxLayout(&window);
        edit = new TJvCalcEdit(&window);
        other = new QLineEdit(&window);
        layout->addWidget(edit);
        layout->addWidget(other);
        window.show();
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        focusElsewhere();
    }

    void focusField() {
        edit->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(edit->hasFocus());
    }
    void focusElsewhere() {
        other->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(!edit->hasFocus());
    }

    QWidget window;
    TJvCalcEdit* edit = nullptr;
    QLineEdit* other = nullptr;
};

class CalcEditTest : public QObject {
    Q_OBJECT

private slots:
    void typedCharacters_data();
    void typedCharacters();
    void thousandsSeparatorKeyIsAcceptedAndIgnored();
    void pointAndCommaBothEnterTheDecimalSeparator();
    void pasteOfTextThatIsNoNumberRestoresOldTextSelected();
    void pasteOfNumberIsTaken();
    void escapeRestoresStoredValueSelected();
    void valueIsReadFromTheText_data();
    void valueIsReadFromTheText();
    void displayWithAndWithoutFocus_data();
    void displayWithAndWithoutFocus();
    void emptiedFieldShowsZeroAfterLeaving();
    void calculatorResultBecomesValue();
    void cancelledCalculatorLeavesField();
    void altDownOpensCalculator();
    void disabledFieldKeepsWindowBackground();
    void narrowFieldShowsItsValueWholeOrVisiblyCut_data();
    void narrowFieldShowsItsValueWholeOrVisiblyCut();
    void calculatorButtonGrowsWithTheFont();
};

void CalcEditTest::typedCharacters_data() {
    QTest::addColumn<QString>("before");
    QTest::addColumn<int>("cursor");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("after");
    QTest::addColumn<bool>("refused");

    QTest::newRow("digit") << "66" << 2 << "7"
                           << "667" << false;
    QTest::newRow("letter") << "66" << 2 << "x"
                            << "66" << true;
    QTest::newRow("blank") << "66" << 1 << " "
                           << "66" << true;
    QTest::newRow("point") << "66" << 2 << "."
                           << "66." << false;
    QTest::newRow("comma is the thousands separator") << "66" << 2 << ","
                                                      << "66," << false;
    QTest::newRow("second decimal digit") << "66.1" << 4 << "2"
                                          << "66.12" << false;
    QTest::newRow("third decimal digit") << "66.12" << 5 << "3"
                                         << "66.12" << true;
    QTest::newRow("second point") << "6.5" << 3 << "."
                                  << "6.5" << true;
    QTest::newRow("minus in front") << "5" << 0 << "-"
                                    << "-5" << false;
    QTest::newRow("minus behind") << "5" << 1 << "-"
                                  << "5" << true;
    QTest::newRow("minus into empty field") << "" << 0 << "-"
                                            << "-" << false;
    QTest::newRow("digit in front of two decimals") << "1.25" << 0 << "9"
                                                    << "91.25" << false;
    QTest::newRow("digit between point and decimals") << "1.25" << 2 << "9"
                                                      << "1.25" << true;
}

void CalcEditTest::typedCharacters() {
    QFETCH(QString, before);
    QFETCH(int, cursor);
    QFETCH(QString, typed);
    QFETCH(QString, after);
    QFETCH(bool, refused);

    CalcEditFixture fixture;
    fixture.focusField();
    fixture.edit->setText(before);
    fixture.edit->setCursorPosition(cursor);
    QSignalSpy refusals(fixture.edit, &TJvCalcEdit::inputRefused);
    QTest::keyClicks(fixture.edit, typed);
    QCOMPARE(fixture.edit->text(), after);
    QCOMPARE(refusals.count(), refused ? 1 : 0);
}

void CalcEditTest::thousandsSeparatorKeyIsAcceptedAndIgnored() {
    // In German the point separates thousands and the comma decimals.
    CalcEditFixture fixture(QLocale(QLocale::German, QLocale::Germany));
    fixture.focusField();
    fixture.edit->clear();
    QTest::keyClicks(fixture.edit, "1.234,5");
    QCOMPARE(fixture.edit->text(), QString("1.234,5"));
    QCOMPARE(fixture.edit->value(), 1234.5);
}

void CalcEditTest::pointAndCommaBothEnterTheDecimalSeparator() {
    // French separates thousands with a blank, so neither key is the thousands separator.
    CalcEditFixture fixture(QLocale(QLocale::French, QLocale::France));
    fixture.focusField();
    fixture.edit->clear();
    QTest::keyClicks(fixture.edit, "1.5");
    QCOMPARE(fixture.edit->text(), QString("1,5"));
    fixture.edit->clear();
    QTest::keyClicks(fixture.edit, "2,25");
    QCOMPARE(fixture.edit->text(), QString("2,25"));
    QCOMPARE(fixture.edit->value(), 2.25);
}

void CalcEditTest::pasteOfTextThatIsNoNumberRestoresOldTextSelected() {
    CalcEditFixture fixture;
    fixture.focusField();
    fixture.edit->setText("66");
    fixture.edit->setCursorPosition(2);
    QApplication::clipboard()->setText("12abc");
    QSignalSpy refusals(fixture.edit, &TJvCalcEdit::inputRefused);
    QTest::keySequence(fixture.edit, QKeySequence::Paste);
    QCOMPARE(fixture.edit->text(), QString("66"));
    QCOMPARE(fixture.edit->selectedText(), QString("66"));
    QCOMPARE(refusals.count(), 1);
}

void CalcEditTest::pasteOfNumberIsTaken() {
    CalcEditFixture fixture;
    fixture.focusField();
    fixture.edit->clear();
    QApplication::clipboard()->setText("1,234.5");
    QSignalSpy refusals(fixture.edit, &TJvCalcEdit::inputRefused);
    QTest::keySequence(fixture.edit, QKeySequence::Paste);
    QCOMPARE(fixture.edit->text(), QString("1,234.5"));
    QCOMPARE(fixture.edit->value(), 1234.5);
    QCOMPARE(refusals.count(), 0);
}

void CalcEditTest::escapeRestoresStoredValueSelected() {
    CalcEditFixture fixture;
    fixture.edit->setValue(66);
    fixture.focusField();
    fixture.edit->setCursorPosition(2);
    QTest::keyClicks(fixture.edit, "5");
    QCOMPARE(fixture.edit->text(), QString("665"));
    QTest::keyClick(fixture.edit, Qt::Key_Escape);
    QCOMPARE(fixture.edit->text(), QString("66"));
    QCOMPARE(fixture.edit->selectedText(), QString("66"));
}

void CalcEditTest::valueIsReadFromTheText_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("value");
    QTest::newRow("whole") << "66" << 66.0;
    QTest::newRow("decimals") << "67.9" << 67.9;
    QTest::newRow("negative") << "-0.5" << -0.5;
    QTest::newRow("thousands separators") << "1,234,567.25" << 1234567.25;
    QTest::newRow("empty") << "" << 0.0;
    QTest::newRow("lone minus") << "-" << 0.0;
    QTest::newRow("unreadable") << "abc" << 0.0;
}

void CalcEditTest::valueIsReadFromTheText() {
    QFETCH(QString, text);
    QFETCH(double, value);
    CalcEditFixture fixture;
    fixture.focusField();
    fixture.edit->setText(text);
    QCOMPARE(fixture.edit->value(), value);
}

void CalcEditTest::displayWithAndWithoutFocus_data() {
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("withoutFocus");
    QTest::addColumn<QString>("withFocus");
    QTest::newRow("whole") << 66.0 << "66"
                           << "66";
    QTest::newRow("thousands") << 1234.5 << "1,234.5"
                               << "1234.5";
    QTest::newRow("rounded to two decimals") << 2.345678 << "2.35"
                                             << "2.35";
    QTest::newRow("negative") << -1500.0 << "-1,500"
                              << "-1500";
    QTest::newRow("zero") << 0.0 << "0"
                          << "";
}

void CalcEditTest::displayWithAndWithoutFocus() {
    QFETCH(double, value);
    QFETCH(QString, withoutFocus);
    QFETCH(QString, withFocus);
    CalcEditFixture fixture;
    fixture.edit->setValue(value);
    QCOMPARE(fixture.edit->text(), withoutFocus);
    QVERIFY(fixture.edit->alignment() & Qt::AlignRight);
    fixture.focusField();
    QCOMPARE(fixture.edit->text(), withFocus);
    fixture.focusElsewhere();
    QCOMPARE(fixture.edit->text(), withoutFocus);
}

void CalcEditTest::emptiedFieldShowsZeroAfterLeaving() {
    CalcEditFixture fixture;
    fixture.edit->setValue(66);
    fixture.focusField();
    fixture.edit->selectAll();
    QTest::keyClick(fixture.edit, Qt::Key_Delete);
    QCOMPARE(fixture.edit->value(), 0.0);
    fixture.focusElsewhere();
    QCOMPARE(fixture.edit->text(), QString("0"));
}

// Presses calculator keys once the calculator is up, then closes it with the last key or Esc.
static void driveCalculator(const QStringList& keys, bool accept) {
    QTimer::singleShot(0, [keys, accept] {
        auto* calculator = qobject_cast<CalculatorPopup*>(QApplication::activePopupWidget());
        QVERIFY(calculator);
        for (const QString& key : keys)
            calculator->press(key);
        if (accept)
            QTest::keyClick(calculator, Qt::Key_Return);
        else
            QTest::keyClick(calculator, Qt::Key_Escape);
    });
}

void CalcEditTest::calculatorResultBecomesValue() {
    CalcEditFixture fixture;
    fixture.edit->setValue(66);
    // Starts from the field's value: 66 + 1 = 67, then * 2.
    driveCalculator({"+", "1", "=", "*", "2"}, true);
    fixture.edit->findChild<QToolButton*>("calculatorButton")->click();
    QCOMPARE(fixture.edit->value(), 134.0);
}

void CalcEditTest::cancelledCalculatorLeavesField() {
    CalcEditFixture fixture;
    fixture.edit->setValue(66);
    driveCalculator({"C", "5"}, false);
    fixture.edit->showCalculator();
    QCOMPARE(fixture.edit->value(), 66.0);
    QCOMPARE(fixture.edit->text(), QString("66"));
}

void CalcEditTest::altDownOpensCalculator() {
    CalcEditFixture fixture;
    fixture.focusField();
    driveCalculator({"C", "1", "0", "/", "4"}, true);
    QTest::keyClick(fixture.edit, Qt::Key_Down, Qt::AltModifier);
    QCOMPARE(fixture.edit->value(), 2.5);
}

void CalcEditTest::disabledFieldKeepsWindowBackground() {
    CalcEditFixture fixture;
    fixture.edit->setEnabled(false);
    const QPalette& palette = fixture.edit->palette();
    QCOMPARE(palette.color(QPalette::Disabled, QPalette::Base),
             palette.color(QPalette::Active, QPalette::Window));
    QCOMPARE(palette.color(QPalette::Disabled, QPalette::Text),
             palette.color(QPalette::Disabled, QPalette::WindowText));
}

void CalcEditTest::narrowFieldShowsItsValueWholeOrVisiblyCut_data() {
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("wide");   // shown where it fits
    QTest::addColumn<QString>("narrow"); // shown where the separator would not fit
    QTest::newRow("english") << QLocale(QLocale::English, QLocale::UnitedStates) << 1234.5 << "1,234.5"
                             << "1234.5";
    QTest::newRow("german") << QLocale(QLocale::German, QLocale::Germany) << 12345.0 << "12.345"
                            << "12345";
}

void CalcEditTest::narrowFieldShowsItsValueWholeOrVisiblyCut() {
    QFETCH(QLocale, locale);
    QFETCH(double, value);
    QFETCH(QString, wide);
    QFETCH(QString, narrow);
    CalcEditFixture fixture(locale);
    TJvCalcEdit* edit = fixture.edit;
    edit->setValue(value);
    const int button = edit->findChild<QToolButton*>("calculatorButton")->width();
    const int wideText = edit->fontMetrics().horizontalAdvance(wide);

    // Narrowing the field step by step: the separators go once the grouped value no longer fits,
    // and do not come back while the field narrows further.
    QStringList shown;
    for (int width = button + wideText * 2; width >= button + wideText / 2; --width) {
        edit->setFixedWidth(width);
        QTRY_COMPARE(edit->width(), width);
        if (shown.isEmpty() || shown.last() != edit->text())
            shown << edit->text();
        QCOMPARE(edit->value(), value);
        QCOMPARE(edit->cursorPosition(), 0);
    }
    // Narrower still, the value is cut short visibly: its start, then an ellipsis.
    QVERIFY2(shown.size() > 2, qPrintable(shown.join(' ')));
    QCOMPARE(shown.mid(0, 2), (QStringList{wide, narrow}));
    for (const QString& cut : shown.mid(2))
        QVERIFY2(cut.endsWith(QChar(0x2026)) && narrow.startsWith(cut.chopped(1)), qPrintable(cut));

    // Cut short, its start shows, not its end.
    edit->grab(); // the field scrolls its text when it paints
    const QRect cursor = edit->inputMethodQuery(Qt::ImCursorRectangle).toRect();
    QVERIFY2(cursor.left() >= 0 && cursor.left() < edit->width() - button,
             qPrintable(QString::number(cursor.left())));

    // With the focus the plain value is edited.
    fixture.focusField();
    QCOMPARE(edit->text(), narrow);
}

void CalcEditTest::calculatorButtonGrowsWithTheFont() {
    CalcEditFixture fixture;
    auto* button = fixture.edit->findChild<QToolButton*>("calculatorButton");
    const auto widthPerLine = [&] { return double(button->width()) / fixture.edit->fontMetrics().height(); };
    const double designRatio = 21.0 / 13;
    QVERIFY2(std::abs(widthPerLine() - designRatio) < 0.1, qPrintable(QString::number(button->width())));
    QFont large = fixture.edit->font();
    large.setPointSize(large.pointSize() * 2);
    fixture.edit->setFont(large);
    fixture.edit->resize(fixture.edit->width() * 2, fixture.edit->height() * 2);
    QTRY_VERIFY2(std::abs(widthPerLine() - designRatio) < 0.1, qPrintable(QString::number(button->width())));
    QCOMPARE(button->x() + button->width(), fixture.edit->width());
}

QTEST_MAIN(CalcEditTest)
#include "jv_calc_edit_test.moc"
