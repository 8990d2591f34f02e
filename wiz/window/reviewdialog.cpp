/*
 * Drives the review over a list of reviewRow records. The constructor splits each text conflict
 * into regions. refresh recomputes resolution, row texts and whether Write is enabled. showRow
 * fills the panes for one row. choose, startOver and resultEdited change a row's choices or result
 * and then refresh. m_showing is raised while the dialog changes widgets itself, so the
 * itemChanged and textChanged handlers ignore those changes. ask copies the answered rows back
 * only on accept.
 */
#include "reviewdialog.h"

#include "mergemodule.h"
#include "textmerge.h"

#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QStringDecoder>

namespace {

bool validUtf8(const QByteArray &bytes)
{
    // The whole array is decoded and the text discarded; only the decoder's error flag is wanted.
    QStringDecoder decoder(QStringDecoder::Utf8);
    const QString text = decoder(bytes);
    Q_UNUSED(text);
    return !decoder.hasError();
}

// Text as a person reads it: UTF-8 where it is, else the Windows-1252 the
// generated projects declare, so that "©" shows as itself and not as U+FFFD.
QString readable(const QByteArray &bytes)
{
    if (validUtf8(bytes))
        return QString::fromUtf8(bytes);
    // Falls back to Latin-1 when no Windows-1252 decoder is available.
    QStringDecoder windows("windows-1252");
    return windows.isValid() ? QString(windows(bytes)) : QString::fromLatin1(bytes);
}

QString shown(const QByteArray &bytes)
{
    // %n takes the byte count with plural forms, for example "(binary, 3 bytes)".
    if (textMerge::isBinary(bytes))
        return reviewDialog::tr("(binary, %n bytes)", nullptr, int(bytes.size()));
    return readable(bytes);
}

// The merge's text split at its diff3 markers; a line keeps its line end.
QList<reviewDialog::region> regions(const QByteArray &bytes)
{
    QList<reviewDialog::region> out;
    reviewDialog::region current;
    int part = 0; // 0 agreed, 1 mine, 2 base, 3 theirs
    qsizetype at = 0;
    // A line-by-line state machine. For "a", "<<<<<<< x", "m", "=======", "t", ">>>>>>> y", "b" it
    // yields three regions: agreed "a", a conflict whose text is all six marker and content lines
    // with mine "m" and theirs "t", and agreed "b".
    while (at < bytes.size()) {
        qsizetype end = bytes.indexOf('\n', at);
        // A last line without a newline ends at the array's size.
        end = end < 0 ? bytes.size() : end + 1;
        const QByteArray line = bytes.mid(at, end - at);
        at = end;
        QByteArray bare = line;
        // Markers are matched without their line ends, so files with CRLF lines split too.
        while (bare.endsWith('\n') || bare.endsWith('\r'))
            bare.chop(1);
        if (part == 0 && bare.startsWith("<<<<<<< ")) {
            if (!current.text.isEmpty())
                out << current;
            current = reviewDialog::region();
            current.conflict = true;
            current.text = line;
            part = 1;
            continue;
        }
        // Every line inside a conflict, markers and base lines included, goes into text, so a
        // region with no choice composes back to the merge as it stood.
        if (part != 0)
            current.text += line;
        // Base lines (part 2) go only into text, and marker lines never go into mine or theirs.
        if (part == 1 && bare.startsWith("||||||| "))
            part = 2;
        else if ((part == 1 || part == 2) && bare == "=======")
            part = 3;
        else if (part == 3 && bare.startsWith(">>>>>>> ")) {
            out << current;
            current = reviewDialog::region();
            part = 0;
        } else if (part == 0)
            current.text += line;
        else if (part == 1)
            current.mine += line;
        else if (part == 3)
            current.theirs += line;
    }
    // The trailing agreed stretch is kept; a conflict with no closing marker is kept too, with
    // whatever mine and theirs gathered.
    if (!current.text.isEmpty())
        out << current;
    return out;
}

} // namespace

reviewDialog::reviewDialog(const QList<reviewRow> &rows, QWidget *parent)
    : reviewDialogBase(parent)
    , m_rows(rows)
{
    bool unknownEdits = false;
    for (const reviewRow &row : std::as_const(m_rows)) {
        // Only text conflicts are split into regions. Other rows get an empty list, and choose and
        // startOver decide a conflict with no regions as a whole file.
        const bool regionWise = row.state == reviewRow::Conflict && !row.binary;
        m_regions << (regionWise ? regions(row.result) : QList<region>());
        m_chosen << false;
        // Items are created in row order, so list row i, m_regions[i] and m_chosen[i] all belong
        // to m_rows[i]; refresh fills in the item texts.
        auto *item = new QListWidgetItem(fileList);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        item->setCheckState(row.apply ? Qt::Checked : Qt::Unchecked);
        unknownEdits = unknownEdits || row.state == reviewRow::NoRecord;
    }
    // Enter never loses an edit: where edits cannot be told, it writes nothing.
    (unknownEdits ? buttonCancel : buttonReplace)->setDefault(true);
    connect(fileList, &QListWidget::currentRowChanged, this, &reviewDialog::showRow);
    connect(fileList, &QListWidget::itemChanged, this, [this](QListWidgetItem *item) {
        const int row = fileList->row(item);
        // m_showing screens out check-state changes that the dialog makes itself.
        if (m_showing || row < 0)
            return;
        m_rows[row].apply = item->checkState() == Qt::Checked;
        refresh();
    });
    connect(buttonMine, &QPushButton::clicked, this, [this] { choose(Mine); });
    connect(buttonTemplate, &QPushButton::clicked, this, [this] { choose(Template); });
    connect(buttonBoth, &QPushButton::clicked, this, [this] { choose(Both); });
    connect(buttonRestart, &QPushButton::clicked, this, &reviewDialog::startOver);
    connect(resultText, &QPlainTextEdit::textChanged, this, &reviewDialog::resultEdited);
    connect(buttonReplace, &QPushButton::clicked, this, &QDialog::accept);
    connect(buttonCancel, &QPushButton::clicked, this, &QDialog::reject);
    // refresh runs first so the texts and resolution exist before setCurrentRow(0) triggers
    // showRow.
    refresh();
    if (!m_rows.isEmpty())
        fileList->setCurrentRow(0);
}

QString reviewDialog::stateText(const reviewRow &row)
{
    switch (row.state) {
    case reviewRow::New:
        return tr("new");
    case reviewRow::NoRecord:
        return tr("no record: cannot tell your edits from the template's");
    case reviewRow::EditedByYou:
        return tr("edited by you");
    case reviewRow::ChangedByTemplate:
        return tr("changed by the template");
    case reviewRow::Merged:
        return tr("both: merged");
    case reviewRow::Conflict:
        return tr("both: conflict");
    case reviewRow::NoLongerWritten:
        return tr("no longer written");
    case reviewRow::DeletedByYou:
        return tr("deleted by you");
    }
    // Reached only for a state outside the ones listed.
    return QString();
}

// Rebuilds a row's bytes from its regions. Agreed text and unchosen conflicts are used as they
// stand, markers included; otherwise it takes mine (0), theirs (1), or mine followed by theirs
// (2).
QByteArray reviewDialog::composed(int row) const
{
    QByteArray out;
    for (const region &part : m_regions.at(row)) {
        if (!part.conflict || part.choice < 0)
            out += part.text;
        else if (part.choice == 0)
            out += part.mine;
        else if (part.choice == 1)
            out += part.theirs;
        else
            out += part.mine + part.theirs;
    }
    return out;
}

void reviewDialog::refresh()
{
    bool open = false;
    m_showing = true;
    for (int row = 0; row < m_rows.size(); ++row) {
        reviewRow &file = m_rows[row];
        // Rows decided as a whole keep the result set by choose or by a hand edit; other conflicts
        // recompute theirs. A conflict with no regions stays unresolved until it is chosen as a
        // whole.
        if (file.state == reviewRow::Conflict && !m_chosen.at(row)) {
            int left = 0;
            for (const region &part : std::as_const(m_regions[row]))
                left += part.conflict && part.choice < 0;
            // For example, three conflicting regions with choices 0, -1 and 2 leave left at 1, so
            // the row is unresolved and its result still holds the middle region's markers.
            file.resolved = !m_regions.at(row).isEmpty() && left == 0;
            if (!m_regions.at(row).isEmpty())
                file.result = composed(row);
        }
        // Any unresolved row, whatever its state, keeps Write disabled; rows that are not
        // conflicts keep resolved as it was given.
        open = open || !file.resolved;
        QString text = file.path + QStringLiteral(" \u2014 ") + stateText(file);
        if (file.state == reviewRow::Conflict)
            text += file.resolved ? tr(", resolved") : tr(", needs a choice");
        QListWidgetItem *item = fileList->item(row);
        item->setText(text);
        // What a screen reader says of the row: the file, what happened, what Write does.
        item->setData(Qt::AccessibleTextRole,
            text + QStringLiteral(", ")
                + (file.apply ? tr("will be written") : tr("stays as it is")));
    }
    m_showing = false;
    buttonReplace->setEnabled(!open);
    // Said where it is seen, whichever file is shown: Write waits for this one.
    QString waiting;
    // Only the first unresolved row is named.
    for (const reviewRow &file : std::as_const(m_rows)) {
        if (!file.resolved) {
            waiting = tr("Write waits for a choice in each conflict of %1.").arg(file.path);
            break;
        }
    }
    writeHint->setText(waiting);
    buttonReplace->setToolTip(waiting);
    buttonReplace->setAccessibleDescription(waiting);
}

void reviewDialog::startOver()
{
    const int row = fileList->currentRow();
    // Only a conflict row can be started over.
    if (row < 0 || m_rows.at(row).state != reviewRow::Conflict)
        return;
    reviewRow &file = m_rows[row];
    // Every region's choice is cleared, and the whole-file decision is dropped.
    for (region &part : m_regions[row])
        part.choice = -1;
    m_chosen[row] = false;
    file.resolved = false;
    // A file decided as a whole goes back to keeping yours, unchecked; m_showing keeps itemChanged
    // from refreshing halfway.
    if (file.binary || m_regions.at(row).isEmpty()) {
        file.apply = false;
        file.result = file.yours;
        m_showing = true;
        fileList->item(row)->setCheckState(Qt::Unchecked);
        m_showing = false;
    }
    refresh();
    showRow(row);
}

void reviewDialog::showRow(int row)
{
    if (row < 0 || row >= m_rows.size())
        return;
    const reviewRow &file = m_rows.at(row);
    m_showing = true;
    // Merged and conflict rows use the three-pane page (index 1); every other row uses the
    // unified-diff page (index 0), the order in which reviewDialogBase adds them.
    if (file.state == reviewRow::Merged || file.state == reviewRow::Conflict) {
        diffPages->setCurrentIndex(1);
        yoursText->setPlainText(shown(file.yours));
        resultText->setPlainText(shown(file.result));
        templateText->setPlainText(shown(file.theirs));
        // Only text that survives the round trip can be edited by hand.
        resultText->setReadOnly(file.binary || !validUtf8(file.result));
        int left = 0;
        int chosen = 0;
        for (const region &part : m_regions.at(row)) {
            left += part.conflict && part.choice < 0;
            chosen += part.conflict && part.choice >= 0;
        }
        const bool conflict = file.state == reviewRow::Conflict;
        // Once each region has its choice, only starting over changes them.
        const bool choosing = conflict && !file.resolved;
        regionLabel->setText(!conflict ? tr("Merged without conflict.")
                : file.resolved        ? tr("Every conflicting region has its choice.")
                : file.binary          ? tr("Binary: keep yours or take the template's.")
                                       : tr("Conflicting regions left: %1.").arg(left));
        for (QPushButton *button : { buttonMine, buttonTemplate, buttonBoth })
            button->setEnabled(choosing);
        // Both is offered only for text, where mine and theirs can be joined.
        buttonBoth->setEnabled(choosing && !file.binary);
        // Start over is enabled once anything has been chosen, whether per region or for the whole
        // file by a choice or a hand edit.
        buttonRestart->setEnabled(conflict && (m_chosen.at(row) || chosen > 0));
    } else {
        diffPages->setCurrentIndex(0);
        const bool goes = file.state == reviewRow::NoLongerWritten;
        diffHeading->setText(file.state == reviewRow::New ? tr("New file: what Write creates")
                : goes && file.apply ? tr("No longer written: what Write removes")
                : goes               ? tr("No longer written: unchecked, it stays")
                : file.apply         ? tr("Yours (-) and what Write writes (+)")
                             : tr("Yours (-) and the template's (+); unchecked, yours stays"));
        unifiedDiff->setAccessibleName(diffHeading->text());
        // The + side is what would be there after Write: nothing for a file that goes, the result
        // when the row is checked, otherwise the template's text for comparison.
        const QByteArray after = goes ? QByteArray() : file.apply ? file.result : file.theirs;
        QString text;
        if (file.binary) {
            text = tr("Binary file: %1 bytes now, %2 bytes from the template.")
                       .arg(file.yours.size())
                       .arg(file.theirs.size());
        } else {
            // "/dev/null" as a side's label marks a created or removed file, as unified diffs do.
            const mergeModule::Result diff = mergeModule::instance().diff(file.yours,
                file.state == reviewRow::New ? QByteArrayLiteral("/dev/null")
                                             : "yours/" + file.path.toUtf8(),
                after, goes ? QByteArrayLiteral("/dev/null") : "template/" + file.path.toUtf8());
            // On any status other than Clean, the diff's error text is shown instead.
            text = diff.status == mergeModule::Clean ? readable(diff.bytes) : diff.error;
            // The heading says what is compared: the lines for version control go.
            const qsizetype from = text.indexOf(QLatin1String("\n--- "));
            if (text.startsWith(QLatin1String("diff --git ")) && from >= 0)
                text.remove(0, from + 1);
        }
        unifiedDiff->setPlainText(text);
    }
    m_showing = false;
}

void reviewDialog::choose(Choice choice)
{
    const int row = fileList->currentRow();
    if (row < 0 || m_rows.at(row).state != reviewRow::Conflict)
        return;
    reviewRow &file = m_rows[row];
    // A binary conflict, or one without regions, is decided whole: Template checks the row and
    // takes theirs, Mine unchecks it and keeps yours, and Both does nothing.
    if (file.binary || m_regions.at(row).isEmpty()) {
        if (choice == Both)
            return;
        file.apply = choice == Template;
        file.result = choice == Template ? file.theirs : file.yours;
        file.resolved = true;
        m_chosen[row] = true;
        m_showing = true;
        fileList->item(row)->setCheckState(file.apply ? Qt::Checked : Qt::Unchecked);
        m_showing = false;
    } else {
        // Otherwise the choice goes to the first region still open, so repeated clicks work from
        // the top down; the enum order gives Mine 0, Template 1 and Both 2, matching
        // region::choice.
        for (region &part : m_regions[row]) {
            if (part.conflict && part.choice < 0) {
                part.choice = int(choice);
                break;
            }
        }
    }
    refresh();
    showRow(row);
}

void reviewDialog::resultEdited()
{
    const int row = fileList->currentRow();
    // Ignores text set by showRow and panes that cannot be edited.
    if (m_showing || row < 0 || resultText->isReadOnly())
        return;
    reviewRow &file = m_rows[row];
    QByteArray text = resultText->toPlainText().toUtf8();
    // The editor knows only LF; the file keeps the line ends it had.
    if (textMerge::lineEnds(file.result) == textMerge::CrLf)
        text.replace("\n", "\r\n");
    file.result = text;
    // After a hand edit the row counts as decided whole, so refresh no longer rebuilds its result
    // from the regions.
    if (file.state == reviewRow::Conflict) {
        // Edited by hand: resolved once no marker is left.
        m_chosen[row] = true;
        file.resolved = !textMerge::hasConflictMarkers(file.result);
    }
    refresh();
}

QList<reviewRow> reviewDialog::rows() const
{
    return m_rows;
}

// The caller's rows are replaced only on accept; Cancel leaves them as they were.
bool reviewDialog::ask(QList<reviewRow> &rows, QWidget *parent)
{
    reviewDialog dialog(rows, parent);
    if (dialog.exec() != Accepted)
        return false;
    rows = dialog.rows();
    return true;
}
