/*
 * Checks that an exception which escapes an event handler ends in an error box and not in the end
 * of the program. Each test arms answerNextMessageBox, posts a user event to a receiver that
 * throws, and waits until the event loop has delivered it. The box has to be awaited before the
 * event is posted, because it comes up while the event is still being handled. What it showed is
 * then read from SeenBox.
 */
#include "qt/korvane_application.h"
#include "qt/modal_box.h"

#include <QtTest>
#include <stdexcept>

namespace {

// An object whose handling of any event fails, as an event handler of the window might.
class FailingReceiver : public QObject {
public:
    std::function<void()> fail;
    int handled = 0;

    bool event(QEvent* event) override {
        if (event->type() != QEvent::User)
            return QObject::event(event);
        // Counted before the failure, so an event that throws counts as handled too.
        ++handled;
        if (fail)
            fail();
        return true;
    }
};

} // namespace

class ErrorTrapTest : public QObject {
    Q_OBJECT

private slots:
    void errorEscapingAnEventShowsTheDefaultErrorBox_data();
    void errorEscapingAnEventShowsTheDefaultErrorBox();
    void programGoesOnAfterTheErrorBox();
};

// A full stop is added only after a letter or a digit; any other ending, and an empty message,
// stays as it is.
void ErrorTrapTest::errorEscapingAnEventShowsTheDefaultErrorBox_data() {
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("shown");
    QTest::newRow("ends in a letter") << "File access denied"
                                      << "File access denied.";
    QTest::newRow("ends in a digit") << "I/O error 32"
                                     << "I/O error 32.";
    QTest::newRow("ends in a full stop") << "Disk full."
                                         << "Disk full.";
    QTest::newRow("ends in a bracket") << "Failed (x)"
                                       << "Failed (x)";
    QTest::newRow("ends in a blank") << "Failed "
                                     << "Failed ";
    QTest::newRow("empty") << ""
                           << "";
}

void ErrorTrapTest::errorEscapingAnEventShowsTheDefaultErrorBox() {
    QFETCH(QString, message);
    QFETCH(QString, shown);
    FailingReceiver receiver;
    receiver.fail = [message] { throw std::runtime_error(message.toStdString()); };
    SeenBox seen;
    answerNextMessageBox(seen);
    QCoreApplication::postEvent(&receiver, new QEvent(QEvent::User));
    QTRY_COMPARE(receiver.handled, 1);
    QTRY_COMPARE(seen.title, QString("Korvane"));
    QCOMPARE(seen.text, shown);
    QCOMPARE(seen.icon, QMessageBox::Critical);
    QVERIFY(seen.applicationModal);
    // However short the text, the box keeps room for its caption in the title bar.
    QVERIFY2(seen.width >= 200 * QFontMetrics(QApplication::font()).height() / 13,
             qPrintable(QString::number(seen.width)));
}

void ErrorTrapTest::programGoesOnAfterTheErrorBox() {
    FailingReceiver receiver;
    // An int is no std::exception and carries no message, so the box has to fall back to a fixed
    // text.
    receiver.fail = [] { throw 42; };
    SeenBox seen;
    answerNextMessageBox(seen);
    QCoreApplication::postEvent(&receiver, new QEvent(QEvent::User));
    QTRY_COMPARE(seen.text, QString("Unknown error."));
    receiver.fail = nullptr;
    QCoreApplication::postEvent(&receiver, new QEvent(QEvent::User));
    // One event that failed and one that went through make 2, so events are still delivered after
    // the error.
    QTRY_COMPARE(receiver.handled, 2);
}

int main(int argc, char** argv) {
    // QTEST_MAIN would create a plain QApplication; the tests need this class, so main is written
    // out. The application must exist before any test creates a widget.
    KorvaneApplication application(argc, argv);
    ErrorTrapTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "error_trap_test.moc"
