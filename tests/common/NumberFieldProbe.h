#pragma once

#include "common/MessageRecorder.h"
#include "common/ModalCloser.h"
#include "ui/ControlId.h"
#include "ui/FieldLabel.h"
#include "ui/NumericEdit.h"
#include "ui/proptree/PropertyEditItem.h"
#include "ui/proptree/PropertyTreeCtrl.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QDateTimeEdit>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTest>

#include <cxxabi.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <regex>
#include <set>
#include <string>
#include <typeinfo>
#include <vector>

// The texts typed into every number field: an exponent, a sign, a number
// beyond a double, a comma, letters, blanks around a number, a whole number
// with a point, nothing, and sizes of real cutters with more decimals than
// fields usually show (1/8 in in millimetres, 1/16 in).
inline const std::vector<std::string>& NumberProbeTexts()
{
    static const std::vector<std::string> texts = {"1e-9", "-6",   "1e400", "12,5",  "abc",
                                                   "  7 ", "20.0", "",      "3.175", "0.0625"};
    return texts;
}

// The most decimals a field shows a number typed with.
inline constexpr int kMostShownDecimals = 6;

// value as printf writes it with the decimals.
inline std::string PrintedWithDecimals(double value, int decimals)
{
    std::vector<char> shown(size_t(std::snprintf(nullptr, 0, "%.*f", decimals, value)) + 1);
    std::snprintf(shown.data(), shown.size(), "%.*f", decimals, value);
    return shown.data();
}

// The class of the object as its source names it.
inline std::string ClassNameOf(const QObject* object)
{
    const char* mangled = typeid(*object).name();
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(mangled, nullptr, nullptr, &status),
                                                std::free);
    return status == 0 && name ? name.get() : mangled;
}

// The decimals a field's text shows its number with; none for a text that
// is not a plain number.
inline std::optional<int> ShownDecimals(std::string text)
{
    static const std::regex plain(R"(\s*[+-]?\d+(\.(\d*))?\s*)");
    std::smatch match;
    if (!std::regex_match(text, match, plain))
        return std::nullopt;
    return int(match[2].length());
}

// What the field must do with the text, worked out apart from the field: a
// number written with digits, a point and an exponent (a whole number for a
// whole-number field; a comma as the point of a speed), finite, within the
// field's range, not nearer 0 than its smallest, and shown as that number
// with the decimals the field shows or more, up to kMostShownDecimals (none
// given: a field that keeps the number as typed) is taken as that number,
// anything else refused: an empty text too, which no field of the programs
// stands for a number with.
// Lengths and speeds are read in millimetres.
struct SExpectedNumber {
    bool taken = false;
    double value = 0;
};
inline SExpectedNumber ExpectedNumber(const CNumberEdit& field, std::string text, std::optional<int> decimals)
{
    const size_t first = text.find_first_not_of(' ');
    text = first == std::string::npos ? std::string()
                                      : text.substr(first, text.find_last_not_of(' ') - first + 1);
    if (text.empty())
        return {};
    if (qobject_cast<const CSpeedEdit*>(&field))
        for (char& c : text)
            c = c == ',' ? '.' : c;
    static const std::regex real(R"([+-]?(\d+\.?\d*|\.\d+)([eE][+-]?\d+)?)");
    if (!std::regex_match(text, real))
        return {};
    const double value = std::strtod(text.c_str(), nullptr);
    if (!std::isfinite(value))
        return {};
    const bool whole = qobject_cast<const CIntEdit*>(&field) != nullptr;
    if (whole && value != std::trunc(value))
        return {};
    if (value != 0 && std::fabs(value) < field.Smallest())
        return {};
    if (value < field.Lowest() || value > field.Highest())
        return {};
    if (decimals && !whole) {
        bool shown = false;
        for (int d = *decimals; d <= std::max(*decimals, kMostShownDecimals) && !shown; ++d)
            shown = std::strtod(PrintedWithDecimals(value, d).c_str(), nullptr) == value;
        if (!shown)
            return {};
    }
    return {true, value};
}

// Finds every field of a window a user types a number into and types the
// texts into each, one at a time, pressing the button that takes the
// window's values: the text stays as typed, and the field either takes the
// number within its range or is refused with a message that names it by a
// label of the window and gives the reason. A spin box, or a plain edit
// that shows a number, is a number field that is not one of the shared
// ones: it fails. Pages of sheets and wizards are reached with their tabs
// and their Back and Next buttons. Length and speed fields are probed in
// millimetres (the caller sets the unit).
class NumberFieldProbe
{
public:
    explicit NumberFieldProbe(MessageRecorder& messages) : m_messages(messages) {}

    // The buttons that take a field's values, by the field's control id,
    // where they are not OK, Apply, Next or Finish: each is pressed.
    using TakeIds = std::function<std::vector<int>(int fieldId)>;

    // Probes the window, shown.
    void Probe(QWidget* window, const std::string& where, const TakeIds& takeIds = {})
    {
        QPointer<QWidget> guard(window);
        window->show();
        QApplication::processEvents();
        VisitPages(window, [&] { Survey(window, where); });
        std::vector<QPointer<CNumberEdit>> fields;
        for (CNumberEdit* field : window->findChildren<CNumberEdit*>())
            fields.emplace_back(field);
        for (const QPointer<CNumberEdit>& field : fields) {
            if (!guard) {
                failures.push_back(where + ": the window went away while probed");
                return;
            }
            if (field)
                ProbeField(window, field, where, takeIds);
        }
    }

    // The number fields of a window probed where it stands, without a
    // button pressed: a main window, whose fields take values as typed.
    void Survey(QWidget* window, const std::string& where)
    {
        seen.insert(ClassNameOf(window));
        for (QWidget* part : window->findChildren<QWidget*>()) {
            seen.insert(ClassNameOf(part));
            // Dates are picked, not numbers typed.
            if (qobject_cast<QAbstractSpinBox*>(part) && !qobject_cast<QDateTimeEdit*>(part))
                Fail(where + ": a spin box (" + ClassNameOf(part) + ") takes numbers, not a number field");
            auto* edit = qobject_cast<QLineEdit*>(part);
            if (edit && !qobject_cast<CNumberEdit*>(edit) && !edit->isReadOnly() &&
                edit->isVisibleTo(window) && ReadsAsNumber(edit->text().toStdString()))
                Fail(where + ": the plain edit beside '" + FieldLabelText(edit).toStdString() +
                     "' shows the number '" + edit->text().toStdString() +
                     "': a number goes into a number field");
        }
        // A property grid's rows open their edits only while typed into.
        for (CPropertyTreeCtrl* grid : window->findChildren<CPropertyTreeCtrl*>())
            grid->EnumItems(nullptr, [&](CPropertyTreeCtrl*, CPropertyTreeItem* item) {
                auto* row = dynamic_cast<CPropertyEditItem*>(item);
                QLineEdit* edit = row ? row->GetEdit() : nullptr;
                if (edit && !qobject_cast<CNumberEdit*>(edit) && !row->IsReadOnly() &&
                    ReadsAsNumber(edit->text().toStdString()))
                    Fail(where + ": the plain row '" + row->GetLabel().toStdString() +
                         "' shows the number '" + edit->text().toStdString() +
                         "': a number goes into a number field");
                return true;
            });
    }

    std::vector<std::string> failures;
    // The classes of the windows and pages probed, and of their parts.
    std::set<std::string> seen;
    // The fields probed, by window, for the report.
    std::vector<std::string> probed;

private:
    // Runs visit on each page the window shows: every tab, every page of a
    // wizard from its first to its last, and back to the first.
    void VisitPages(QWidget* window, const std::function<void()>& visit)
    {
        visit();
        for (QTabWidget* tabs : window->findChildren<QTabWidget*>()) {
            const int current = tabs->currentIndex();
            for (int i = 0; i < tabs->count(); ++i) {
                tabs->setCurrentIndex(i);
                QApplication::processEvents();
                visit();
            }
            tabs->setCurrentIndex(current);
        }
        int moves = 0;
        while (moves < kMostPages && Press(window, ID_WIZNEXT)) {
            ++moves;
            visit();
        }
        while (moves-- > 0 && Press(window, ID_WIZBACK)) {
        }
    }

    // Whether the text shows the number, rounded to the decimals it has.
    static bool ShowsNumber(const std::string& text, double value)
    {
        if (!ReadsAsNumber(text))
            return false;
        const size_t point = text.find('.');
        const size_t decimals = point == std::string::npos ? 0 : text.find_last_of("0123456789") - point;
        const double shown = std::strtod(text.c_str(), nullptr);
        return std::fabs(shown - value) <=
               0.5 * std::pow(10.0, -double(decimals)) * (1 + 1e-9) + 1e-12 * std::fabs(value);
    }

    static bool ReadsAsNumber(const std::string& text)
    {
        static const std::regex number(R"(\s*[+-]?(\d+[.,]?\d*|[.,]\d+)([eE][+-]?\d+)?\s*)");
        return std::regex_match(text, number);
    }

    void Fail(const std::string& failure)
    {
        for (const std::string& known : failures)
            if (known == failure)
                return;
        failures.push_back(failure);
    }

    // Clicks the window's shown and enabled button of the id; false when
    // there is none or the click moved nothing on.
    static bool Press(QWidget* window, int id)
    {
        auto* button = qobject_cast<QAbstractButton*>(GetDlgItem(window, id));
        if (!button || !button->isVisibleTo(window) || !button->isEnabled())
            return false;
        QWidget* before = CurrentPage(window);
        button->click();
        QApplication::processEvents();
        return id == ID_WIZNEXT || id == ID_WIZBACK ? CurrentPage(window) != before : true;
    }

    static QWidget* CurrentPage(QWidget* window)
    {
        for (QStackedWidget* stack : window->findChildren<QStackedWidget*>())
            if (stack->isVisibleTo(window) && stack->currentWidget())
                return stack->currentWidget();
        return nullptr;
    }

    // Shows the window and the page of the field; false when it cannot.
    static bool Reveal(QWidget* window, QWidget* field)
    {
        if (!window->isVisible())
            window->show();
        QApplication::processEvents();
        for (QWidget* part = field; part && part != window; part = part->parentWidget())
            if (auto* tabs = part->parentWidget()
                                 ? qobject_cast<QTabWidget*>(part->parentWidget()->parentWidget())
                                 : nullptr;
                tabs && tabs->indexOf(part) >= 0 && tabs->currentWidget() != part)
                tabs->setCurrentWidget(part);
        QApplication::processEvents();
        for (int i = 0; i < kMostPages && !field->isVisibleTo(window) && Press(window, ID_WIZBACK); ++i) {
        }
        for (int i = 0; i < kMostPages && !field->isVisibleTo(window) && Press(window, ID_WIZNEXT); ++i) {
        }
        if (!field->isVisibleTo(window))
            OpenRow(field);
        return field->isVisibleTo(window);
    }

    // The property grid row whose edit the field is, when one holds it.
    static CPropertyTreeItem* RowOf(QWidget* field)
    {
        CPropertyTreeItem* found = nullptr;
        for (QWidget* part = field->parentWidget(); part && !found; part = part->parentWidget())
            if (auto* grid = qobject_cast<CPropertyTreeCtrl*>(part))
                grid->EnumItems(nullptr, [&](CPropertyTreeCtrl*, CPropertyTreeItem* item) {
                    if (auto* row = dynamic_cast<CPropertyEditorItem*>(item);
                        row && row->GetWidget() == field)
                        found = item;
                    return true;
                });
        return found;
    }

    // Opens the grid row of the field as a click on it does, unless the
    // row is read-only.
    static void OpenRow(QWidget* field)
    {
        CPropertyTreeItem* row = RowOf(field);
        if (!row || row->IsReadOnly())
            return;
        row->GetOwner()->SetFocusedItem(row);
        if (!row->IsActivated())
            row->Activate();
        QApplication::processEvents();
    }

    // The buttons that take the values: those given, each shown and
    // enabled one; else the first shown and enabled of OK, Apply, Next and
    // Finish.
    static std::vector<QAbstractButton*> TakeButtons(QWidget* window, const std::vector<int>& takeIds)
    {
        std::vector<QAbstractButton*> buttons;
        const auto usable = [window](int id) {
            auto* button = qobject_cast<QAbstractButton*>(GetDlgItem(window, id));
            return button && button->isVisibleTo(window) && button->isEnabled() ? button : nullptr;
        };
        for (int id : takeIds)
            if (QAbstractButton* button = usable(id))
                buttons.push_back(button);
        if (takeIds.empty())
            for (int id : {int(IDOK), int(ID_APPLY_NOW), int(ID_WIZNEXT), int(ID_WIZFINISH)})
                if (QAbstractButton* button = usable(id)) {
                    buttons.push_back(button);
                    break;
                }
        // A button box's accepting button counts as OK.
        if (buttons.empty() && takeIds.empty())
            for (QDialogButtonBox* box : window->findChildren<QDialogButtonBox*>())
                for (QAbstractButton* button : box->buttons())
                    if (box->buttonRole(button) == QDialogButtonBox::AcceptRole &&
                        button->isVisibleTo(window) && button->isEnabled())
                        buttons.push_back(button);
        return buttons;
    }

    // The names a message may give a field: the texts of the window's
    // labels, boxes and groups, and its title.
    static std::set<std::string> NamesIn(const QWidget* window)
    {
        std::set<std::string> names{ControlTextAsName(window->windowTitle()).toStdString()};
        for (const QLabel* label : window->findChildren<QLabel*>())
            names.insert(ControlTextAsName(label->text()).toStdString());
        for (const QAbstractButton* button : window->findChildren<QAbstractButton*>())
            names.insert(ControlTextAsName(button->text()).toStdString());
        for (const QGroupBox* group : window->findChildren<QGroupBox*>())
            names.insert(ControlTextAsName(group->title()).toStdString());
        for (CPropertyTreeCtrl* grid : window->findChildren<CPropertyTreeCtrl*>())
            grid->EnumItems(nullptr, [&names](CPropertyTreeCtrl*, CPropertyTreeItem* item) {
                names.insert(item->GetLabel().toStdString());
                return true;
            });
        names.erase(std::string());
        return names;
    }

    // Whether the message starts with a name made of a label of the window.
    static bool NamesAField(const QWidget* window, const std::string& message)
    {
        const size_t colon = message.find(": ");
        if (colon == std::string::npos)
            return false;
        const std::string name = message.substr(0, colon);
        for (const std::string& label : NamesIn(window))
            if (name == label || (label.size() > 1 && name.find(label) != std::string::npos))
                return true;
        return false;
    }

    void ProbeField(QWidget* window, CNumberEdit* field, const std::string& where, const TakeIds& takeIdsOf)
    {
        const std::vector<int> takeIds = takeIdsOf ? takeIdsOf(GetCtrlId(field)) : std::vector<int>();
        QPointer<CNumberEdit> guard(field);
        const bool wasEnabled = field->isEnabled();
        // A field hidden in the state the window opened in (a row of another
        // kind) is probed where a window opens in that state.
        if (!Reveal(window, field))
            return;
        field->setEnabled(true);
        if (!field->isEnabled() || field->isReadOnly())
            return;
        // Every shown field's text as it was: a field coupled to this one (a
        // tool's diameter to its radius) is put back too. A page not shown
        // yet fills its fields when it is; they are left as it fills them.
        std::vector<std::pair<QPointer<CNumberEdit>, QString>> before;
        for (CNumberEdit* other : window->findChildren<CNumberEdit*>())
            if (other->isVisibleTo(window))
                before.emplace_back(other, other->text());
        const auto restore = [&before] {
            for (int pass = 0; pass < 2; ++pass)
                for (auto& [other, text] : before)
                    if (other && other->text() != text)
                        other->setText(text);
        };
        const std::string name =
            where + " '" + field->FieldName().toStdString() + "' (" + std::to_string(GetCtrlId(field)) + ")";
        probed.push_back(name);
        const std::optional<int> decimals = DecimalsShown(*field, name);
        for (const std::string& text : NumberProbeTexts()) {
            if (!guard)
                return;
            // Each text is typed with the other fields as the window showed them.
            restore();
            Reveal(window, field);
            field->setEnabled(true);
            field->setFocus();
            field->clear();
            QTest::keyClicks(field, QString::fromStdString(text));
            const std::string at = name + " typed '" + text + "'";
            if (field->text().toStdString() != text) {
                Fail(at + ": shows '" + field->text().toStdString() + "'");
                continue;
            }
            const std::vector<QAbstractButton*> takes = TakeButtons(window, takeIds);
            if (takes.empty()) {
                std::string buttons;
                for (QAbstractButton* button : window->findChildren<QAbstractButton*>())
                    if (button->isVisibleTo(window))
                        buttons += " " + std::to_string(GetCtrlId(button)) +
                                   (button->isEnabled() ? "" : " (disabled)");
                Fail(where + ": no shown and enabled button takes the values; buttons:" + buttons);
                return;
            }
            m_messages.messages.clear();
            for (QAbstractButton* take : takes) {
                ModalCloser closer([](QWidget*) { return true; });
                QPointer<QAbstractButton> pressed(take);
                if (pressed && pressed->isVisibleTo(window) && pressed->isEnabled())
                    pressed->click();
                QApplication::processEvents();
                if (!guard || !m_messages.messages.empty())
                    break;
            }
            if (!guard)
                return;
            const SExpectedNumber expected = ExpectedNumber(*field, text, decimals);
            const std::string after = field->text().toStdString();
            if (after != text) {
                // A number taken may be shown again with the field's decimals, never as another number.
                if (!expected.taken || !ShowsNumber(after, expected.value))
                    Fail(at + ": the text became '" + after + "'");
                else if (std::fabs(std::strtod(after.c_str(), nullptr) - expected.value) >
                         1e-9 * std::max(1.0, std::fabs(expected.value)))
                    Fail(at + ": taken, but shown again as '" + after + "'");
                continue;
            }
            const std::string refusal = field->RefusalText();
            bool refusedHere = false;
            std::string shown;
            for (const auto& message : m_messages.messages) {
                shown += " [" + message.text + "]";
                refusedHere |= !refusal.empty() && message.text == refusal;
            }
            if (expected.taken) {
                if (!refusal.empty() || refusedHere)
                    Fail(at + ": refused a number its setting takes:" + shown);
                else if (field->TypedValue() != expected.value)
                    Fail(at + ": took " + std::to_string(field->TypedValue()));
                continue;
            }
            if (!refusedHere) {
                Fail(at + ": not refused with its reason, messages:" + (shown.empty() ? " none" : shown));
                continue;
            }
            if (!NamesAField(window, refusal))
                Fail(at + ": the message names no field of the window: " + refusal);
            if (!field->isVisibleTo(window))
                Fail(at + ": the window moved on after the refusal");
        }
        restore();
        if (guard)
            field->setEnabled(wasEnabled);
    }

    // The decimals the field shows a number with, by the text it shows as
    // the window opened, which must be how the field says it shows that
    // number; none where it keeps the number as typed. A text written with
    // zeros no number needs was written with fixed decimals: such a field
    // keeps no more than those.
    std::optional<int> DecimalsShown(const CNumberEdit& field, const std::string& name)
    {
        const std::string shown = field.text().trimmed().toStdString();
        const std::optional<int> decimals = ShownDecimals(shown);
        const double number = std::strtod(shown.c_str(), nullptr);
        if (field.ShownText(number).empty()) {
            if (decimals && *decimals > 0 && shown.back() == '0')
                Fail(name + ": shows '" + shown + "' with fixed decimals but keeps any typed");
            return std::nullopt;
        }
        if (!decimals)
            return ShownDecimals(field.ShownText(1.0));
        if (field.ShownText(number) != shown)
            Fail(name + ": shows '" + shown + "' but would show that number as '" + field.ShownText(number) +
                 "'");
        return decimals;
    }

    static constexpr int kMostPages = 16;
    MessageRecorder& m_messages;
};
