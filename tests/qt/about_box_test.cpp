/*
 * Checks the about box in two ways. The layout tests build a box without showing it modally, find
 * its controls by object name and compare them with design positions scaled to the current font.
 * The behaviour tests show it through ShowAboutBox, which blocks until the box is gone, so they
 * queue a timer first and act on the box from inside its event loop. What happened there is kept
 * in local variables and checked once the call has returned, together with whether the box was
 * destroyed.
 */
#include "qt/uAbout.h"
#include "ui/about_texts.h"
#include "qt/jv_link_label.h"

#include <QFrame>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QtTest>
#include <functional>
#include <stdexcept>

namespace {

// The layout is designed at a 13-pixel line of the 8-point system font and grows with it.
int scaled(int designPixels) {
    // With a line height of 16 the design width 480 becomes 480 * 16 / 13 = 590.77, rounded to
    // 591; with a height of 13 it stays 480.
    QFont font = QApplication::font();
    font.setPointSize(8);
    return qRound(designPixels * QFontMetrics(font).height() / 13.0);
}

QRect scaled(const QRect& design) {
    // Each value is rounded alone, so a right edge can miss its own scaled position by a pixel: at
    // line height 16, x 382 and width 80 become 470 and 98, which add up to 568, while 462 scales
    // to 569.
    return {scaled(design.x()), scaled(design.y()), scaled(design.width()), scaled(design.height())};
}

QString linkCaption(const QString& prompt, const QString& link) {
    return prompt + "\r\n<link>" + link + "</link>\r\n";
}

// Runs body on the modal box as soon as ShowAboutBox has put it up; body must close it.
void whileShown(QWidget* owner, const std::function<void(TfmAbout*)>& body) {
    // The timer must be set first, since ShowAboutBox returns only after the box is gone; it fires
    // inside the box's event loop. With owner as its context the timer is dropped if owner is
    // destroyed. A failed QVERIFY in here leaves only the lambda, not the test that called.
    QTimer::singleShot(0, owner, [body] {
        auto* box = qobject_cast<TfmAbout*>(QApplication::activeModalWidget());
        QVERIFY(box != nullptr);
        body(box);
    });
    TfmAbout::ShowAboutBox(owner);
}

} // namespace

class AboutBoxTest : public QObject {
    Q_OBJECT

private slots:
    void windowIsAFixedDialogCentredOnTheDesktop() {
        TfmAbout box(nullptr);
        QCOMPARE(box.windowTitle(), QStringLiteral("About Korvane"));
        QCOMPARE(box.size(), QSize(scaled(480), scaled(268)));
        QCOMPARE(box.minimumSize(), box.maximumSize());
        QVERIFY(box.windowFlags() & Qt::WindowCloseButtonHint);
        QVERIFY(!(box.windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));
        const QPoint centre = QGuiApplication::primaryScreen()->availableGeometry().center();
        // Whole-pixel centres of odd and even sizes can differ by rounding, so a total distance of
        // 1 still counts as centred.
        QVERIFY((box.geometry().center() - centre).manhattanLength() <= 1);
    }

    void controlsSitWhereDesigned_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QRect>("design");
        // Geometry is relative to the parent widget. The two panels fill the box from top to
        // bottom without a gap: 192 + 76 = 268, the design height of the window.
        QTest::newRow("Panel1") << "Panel1" << QRect(0, 0, 480, 192);
        QTest::newRow("Panel2") << "Panel2" << QRect(0, 192, 480, 76);
        QTest::newRow("Image1") << "Image1" << QRect(17, 12, 150, 50);
        QTest::newRow("btnClose") << "btnClose" << QRect(382, 24, 80, 25);
    }

    void controlsSitWhereDesigned() {
        QFETCH(QString, name);
        QFETCH(QRect, design);
        TfmAbout box(nullptr);
        auto* control = box.findChild<QWidget*>(name);
        QVERIFY(control != nullptr);
        QCOMPARE(control->geometry(), scaled(design));
    }

    void panelsHaveARaisedOnePixelBevel() {
        TfmAbout box(nullptr);
        for (const char* name : {"Panel1", "Panel2"}) {
            auto* panel = box.findChild<QFrame*>(name);
            QVERIFY(panel != nullptr);
            QCOMPARE(panel->frameShape(), QFrame::Panel);
            QCOMPARE(panel->frameShadow(), QFrame::Raised);
            QCOMPARE(panel->lineWidth(), 1);
        }
    }

    void labelsShowNameAndVersion() {
        TfmAbout box(nullptr);
        auto* name = box.findChild<QLabel*>("Label2");
        QVERIFY(name != nullptr);
        QCOMPARE(name->text(), QStringLiteral("Korvane"));
        QVERIFY(name->font().bold());
        QCOMPARE(name->font().pointSize(), 12);
        QCOMPARE(name->pos(), QPoint(scaled(388), scaled(8)));

        auto* version = box.findChild<QLabel*>("Label3");
        QVERIFY(version != nullptr);
        QCOMPARE(version->text(), QStringLiteral("Version 1.0.0.1"));
        QCOMPARE(version->y(), scaled(34));
        // The right edge is fixed and the width follows the text, so a longer version number has
        // to grow to the left.
        QCOMPARE(version->x() + version->width(), scaled(458));
        QCOMPARE(version->width(), version->sizeHint().width());
    }

    void rightsLineSitsRightAlignedUnderTheVersion() {
        TfmAbout box(nullptr);
        auto* version = box.findChild<QLabel*>("Label3");
        auto* rights = box.findChild<QLabel*>("Label5");
        QVERIFY(rights != nullptr);
        QCOMPARE(rights->text(), QString::fromUtf8(korvane::ui::about_texts::RightsLine));
        QVERIFY(rights->text().startsWith(QChar(0x00A9)));
        QCOMPARE(rights->x() + rights->width(), scaled(461));
        QCOMPARE(rights->width(), rights->sizeHint().width());
        QVERIFY(rights->y() >= version->y() + version->height());
        QVERIFY(rights->alignment() & Qt::AlignRight);
    }

    void legalNoticeInSmallTypeAboveTheLinks() {
        TfmAbout box(nullptr);
        auto* notice = box.findChild<QLabel*>("Label4");
        QVERIFY(notice != nullptr);
        QVERIFY(notice->text().contains("MIT License"));
        QVERIFY(notice->text().contains("warranty"));
        QVERIFY(notice->x() + notice->width() <= box.findChild<QWidget*>("Panel1")->width());
        QVERIFY(notice->font().pointSizeF() < box.font().pointSizeF());
        QCOMPARE(notice->width(), notice->sizeHint().width());
        // Clear of the logo, the rights line and every link.
        for (const char* other : {"Image1", "Label5", "JvLinkLabel2", "JvLinkLabel3", "JvLinkLabel4"}) {
            // Comparing these rectangles means something only while both widgets have the same
            // parent, because geometry is given in the parent's coordinates.
            auto* widget = box.findChild<QWidget*>(other);
            QVERIFY2(!notice->geometry().intersects(widget->geometry()), other);
        }
        QVERIFY(notice->y() + notice->height() <= box.findChild<QWidget*>("JvLinkLabel2")->y());
    }

    void logoLetsThePanelShowThroughItsWhite() {
        TfmAbout box(nullptr);
        auto* image = box.findChild<QLabel*>("Image1");
        QVERIFY(image != nullptr);
        const QPixmap logo = image->pixmap();
        // The layout counts logical pixels and the image device pixels, so on a high-density
        // screen the image is larger than the label's share of the layout. The sample points below
        // are therefore fractions of the image: at 150 by 50 the T is probed at x 21, y 25.
        QCOMPARE(logo.deviceIndependentSize().toSize(), QSize(scaled(150), scaled(50)));
        const QImage pixels = logo.toImage();
        QCOMPARE(qAlpha(pixels.pixel(0, pixels.height() - 1)), 0);
        QCOMPARE(qAlpha(pixels.pixel(pixels.width() - 1, 0)), 0);
        // The middle of the mark's letter T is drawn, opaque.
        const QColor middleOfT = pixels.pixelColor(pixels.width() * 14 / 100, pixels.height() / 2);
        QCOMPARE(middleOfT.alpha(), 255);
        QVERIFY(middleOfT != QColor(Qt::white));
    }

    void linkLabelsHoldPromptAndLink_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("caption");
        QTest::newRow("web site") << "JvLinkLabel2"
                                  << linkCaption("For Update Product look at our website: ",
                                                 korvane::ui::about_texts::Website);
        QTest::newRow("support") << "JvLinkLabel3"
                                 << linkCaption("For Technical Support on contact: ",
                                                korvane::ui::about_texts::Support);
        QTest::newRow("components") << "JvLinkLabel4"
                                    << linkCaption("Thanks developers JVCL 3.1: ",
                                                   korvane::ui::about_texts::Components);
    }

    void linkLabelsHoldPromptAndLink() {
        QFETCH(QString, name);
        QFETCH(QString, caption);
        TfmAbout box(nullptr);
        auto* label = box.findChild<TJvLinkLabel*>(name);
        QVERIFY(label != nullptr);
        QCOMPARE(label->caption(), caption);
        // Never narrower than designed, and wide enough for its text.
        QVERIFY(label->width() >= label->sizeHint().width());
    }

    void linkLabelsSitWhereDesigned() {
        TfmAbout box(nullptr);
        const QList<QPair<QString, QRect>> designs = {{"JvLinkLabel2", {16, 87, 217, 26}},
                                                      {"JvLinkLabel3", {15, 120, 218, 26}},
                                                      {"JvLinkLabel4", {15, 154, 218, 26}}};
        for (const auto& [name, design] : designs) {
            auto* label = box.findChild<TJvLinkLabel*>(name);
            QVERIFY(label != nullptr);
            // Only the corner is exact. Width and height are lower limits, because a label may
            // grow beyond its design size to fit its text.
            QCOMPARE(label->pos(), scaled(design).topLeft());
            QVERIFY(label->width() >= scaled(design.width()));
            QVERIFY(label->height() >= scaled(design.height()));
        }
    }

    void supportLinkStartsAMailMessage() {
        QVERIFY(QString(korvane::ui::about_texts::Support).startsWith("mailto:"));
        // The prefix is 7 characters long, so at least one more must follow; a bare prefix would
        // start a message to nobody.
        QVERIFY(QString(korvane::ui::about_texts::Support).size() > int(qstrlen("mailto:")));
    }

    void clickOnALinkHandsItsTextToTheDesktopAndKeepsTheBoxOpen_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("link");
        QTest::newRow("web site") << "JvLinkLabel2" << QString(korvane::ui::about_texts::Website);
        QTest::newRow("support") << "JvLinkLabel3" << QString(korvane::ui::about_texts::Support);
        QTest::newRow("components") << "JvLinkLabel4" << QString(korvane::ui::about_texts::Components);
    }

    void clickOnALinkHandsItsTextToTheDesktopAndKeepsTheBoxOpen() {
        QFETCH(QString, name);
        QFETCH(QString, link);
        QStringList opened;
        // The second argument takes the place of the desktop, so a click is recorded here instead
        // of starting a browser or mail program.
        TfmAbout box(nullptr, [&opened](const std::string& text) {
            opened.append(QString::fromStdString(text));
            return false; // the box stays as it is whatever the desktop does
        });
        box.show();
        QVERIFY(QTest::qWaitForWindowExposed(&box));
        auto* label = box.findChild<TJvLinkLabel*>(name);
        QVERIFY(label != nullptr);

        // The link is the second line, from its left edge.
        const QPoint onLink(3, label->fontMetrics().height() * 3 / 2);
        // One and a half line heights is the middle of the second line: at height 16, y is 24,
        // between 16 and 32.
        QTest::mouseClick(label, Qt::LeftButton, {}, onLink);
        QCOMPARE(opened, QStringList{link});
        QVERIFY(box.isVisible());

        QTest::mouseClick(label, Qt::LeftButton, {}, onLink);
        QCOMPARE(opened, (QStringList{link, link}));
        QVERIFY(box.isVisible());
    }

    void showingIsModalWithTheFocusOnOk() {
        QWidget owner;
        owner.show();
        // The findings go into flags that start out false, so the test also fails if the lambda
        // never ran.
        bool modal = false;
        bool ownerBlocked = false;
        bool focusOnOk = false;
        whileShown(&owner, [&](TfmAbout* box) {
            modal = box->windowModality() == Qt::ApplicationModal;
            ownerBlocked = QApplication::activeModalWidget() == box && box->parentWidget() == &owner;
            QVERIFY(QTest::qWaitForWindowActive(box));
            focusOnOk = QApplication::focusWidget() == box->btnClose;
            box->btnClose->click();
        });
        QVERIFY(modal);
        QVERIFY(ownerBlocked);
        QVERIFY(focusOnOk);
    }

    void everyWayOfClosingEndsTheShowingAndDestroysTheBox_data() {
        // QTest compares the type of each value with that of its column, so the lambdas are
        // wrapped in std::function explicitly.
        QTest::addColumn<std::function<void(TfmAbout*)>>("closeBox");
        QTest::newRow("OK clicked") << std::function<void(TfmAbout*)>(
            [](TfmAbout* box) { QTest::mouseClick(box->btnClose, Qt::LeftButton); });
        QTest::newRow("Enter on OK") << std::function<void(TfmAbout*)>(
            [](TfmAbout* box) { QTest::keyClick(box->btnClose, Qt::Key_Return); });
        QTest::newRow("title bar close")
            << std::function<void(TfmAbout*)>([](TfmAbout* box) { box->close(); });
    }

    void everyWayOfClosingEndsTheShowingAndDestroysTheBox() {
        QFETCH(std::function<void(TfmAbout*)>, closeBox);
        QWidget owner;
        // A QPointer turns null when its object is destroyed, so it shows that the box is gone by
        // the time ShowAboutBox returns; a box that was only hidden would fail here.
        QPointer<TfmAbout> shown;
        whileShown(&owner, [&](TfmAbout* box) {
            shown = box;
            closeBox(box);
        });
        QVERIFY(shown.isNull());
        QVERIFY(owner.findChildren<TfmAbout*>().isEmpty());
    }

    void errorWhileShownReachesTheCallerAfterTheBoxIsDestroyed() {
        QWidget owner;
        QPointer<TfmAbout> shown;
        bool wasShown = false;
        // The timer is set directly because a body given to whileShown has to close the box. Here
        // the exception leaves it open, and ShowAboutBox has to clean up by itself.
        QTimer::singleShot(0, &owner, [&] {
            shown = qobject_cast<TfmAbout*>(QApplication::activeModalWidget());
            wasShown = !shown.isNull();
            throw std::runtime_error("failed while shown");
        });
        // This must be announced before the showing. ignoreMessage also fails the test when the
        // warning does not come, which proves that the exception passed through Qt's event
        // handling.
        QTest::ignoreMessage(QtWarningMsg,
                             QRegularExpression("caught an exception thrown from an event handler"));
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, TfmAbout::ShowAboutBox(&owner));
        // A null pointer alone would also fit a box that never appeared; wasShown rules that out.
        QVERIFY(wasShown);
        QVERIFY(shown.isNull());
        QVERIFY(owner.findChildren<TfmAbout*>().isEmpty());
        QVERIFY(QApplication::activeModalWidget() == nullptr);
    }

    void ownerDestroyedWhileShownEndsTheShowing() {
        auto* owner = new QWidget;
        QPointer<TfmAbout> shown;
        bool wasShown = false;
        // The timer has no context object, because its handler deletes owner itself. The box is a
        // child of owner and is destroyed with it, so ShowAboutBox must come back without using
        // either again.
        QTimer::singleShot(0, [&] {
            shown = qobject_cast<TfmAbout*>(QApplication::activeModalWidget());
            wasShown = !shown.isNull();
            delete owner;
        });
        TfmAbout::ShowAboutBox(owner);
        QVERIFY(wasShown);
        QVERIFY(shown.isNull());
        QVERIFY(QApplication::activeModalWidget() == nullptr);
    }

    void escapeDoesNotCloseTheBox() {
        QWidget owner;
        bool openAfterEscape = false;
        whileShown(&owner, [&](TfmAbout* box) {
            // Both the button and the box get the key, since a QDialog closes on Escape by
            // default. Events are processed before the look at the visibility, so a close that was
            // only queued would be noticed too.
            QTest::keyClick(box->btnClose, Qt::Key_Escape);
            QTest::keyClick(box, Qt::Key_Escape);
            QCoreApplication::processEvents();
            openAfterEscape = box->isVisible();
            box->btnClose->click();
        });
        QVERIFY(openAfterEscape);
    }

    void secondShowingIsAFreshBoxCentredAgain() {
        QWidget owner;
        QPointer<TfmAbout> first;
        whileShown(&owner, [&](TfmAbout* box) {
            first = box;
            // Puts the centre 40 + 30 = 70 away, far beyond the limit of 1 below, so a reused box
            // or a remembered position would be noticed.
            box->move(box->pos() + QPoint(40, 30));
            box->btnClose->click();
        });
        QVERIFY(first.isNull());

        const QPoint centre = QGuiApplication::primaryScreen()->availableGeometry().center();
        // Starts at -1 so that the range check fails if the second box never came up.
        int distanceFromCentre = -1;
        whileShown(&owner, [&](TfmAbout* box) {
            distanceFromCentre = (box->geometry().center() - centre).manhattanLength();
            box->btnClose->click();
        });
        QVERIFY(distanceFromCentre >= 0 && distanceFromCentre <= 1);
    }
};

// The class with Q_OBJECT stands in a source file, not in a header, so its moc output has to be
// included after it.
QTEST_MAIN(AboutBoxTest)
#include "about_box_test.moc"
