#include "ChannelGrid.h"

#include "app/FrequencyCellDelegate.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTimer>

#include <algorithm>

namespace {
constexpr int RowHeight = 20;
constexpr int LabelWidth = 64;
constexpr int FrequencyWidth = 117;

QTableWidgetItem *labelItem()
{
    // Label cells look like a fixed header and can never become current or be edited.
    auto *item = new QTableWidgetItem;
    item->setFlags(Qt::NoItemFlags);
    item->setBackground(QPalette().button());
    item->setForeground(QPalette().buttonText());
    return item;
}
} // namespace

ChannelGrid::ChannelGrid(QWidget *parent)
    : QTableWidget(ChannelCount, 2, parent)
{
    setObjectName(QStringLiteral("Grid"));
    setItemDelegateForColumn(FrequencyColumn, new FrequencyCellDelegate(this));
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(RowHeight);
    verticalHeader()->setMinimumSectionSize(RowHeight);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setSectionsClickable(false);
    horizontalHeader()->setFixedHeight(RowHeight);
    setColumnWidth(LabelColumn, LabelWidth);
    setColumnWidth(FrequencyColumn, FrequencyWidth);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setShowGrid(true);
    setSelectionMode(QAbstractItemView::ContiguousSelection);
    setEditTriggers(QAbstractItemView::AllEditTriggers);
    setTabKeyNavigation(false);
    setWordWrap(false);

    setHorizontalHeaderItem(LabelColumn, new QTableWidgetItem);
    setHorizontalHeaderItem(FrequencyColumn, new QTableWidgetItem);
    for (int channel = 0; channel < ChannelCount; ++channel) {
        setItem(channel, LabelColumn, labelItem());
        setItem(channel, FrequencyColumn, new QTableWidgetItem);
    }
    setCurrentCell(0, FrequencyColumn);
}

void ChannelGrid::labelCells()
{
    horizontalHeaderItem(LabelColumn)->setText(channelHeaderText());
    horizontalHeaderItem(FrequencyColumn)->setText(frequencyHeaderText());
    for (int channel = 0; channel < ChannelCount; ++channel)
        item(channel, LabelColumn)->setText(channelLabel(channel));
}

QLineEdit *ChannelGrid::editorOf(int channel) const
{
    return qobject_cast<QLineEdit *>(indexWidget(model()->index(channel, FrequencyColumn)));
}

QString ChannelGrid::channelText(int channel) const
{
    // What the user sees counts: a text still open in the cell editor is the cell's text.
    if (const QLineEdit *editor = editorOf(channel))
        return editor->text();
    return item(channel, FrequencyColumn)->text();
}

void ChannelGrid::setChannelText(int channel, const QString &text)
{
    item(channel, FrequencyColumn)->setText(text);
}

ChannelTexts ChannelGrid::texts() const
{
    ChannelTexts result;
    for (int channel = 0; channel < ChannelCount; ++channel)
        result[channel] = channelText(channel);
    return result;
}

void ChannelGrid::setTexts(const ChannelTexts &texts)
{
    commitEditor();
    for (int channel = 0; channel < ChannelCount; ++channel)
        setChannelText(channel, texts[channel]);
    showEditor();
}

QList<int> ChannelGrid::selectedChannels() const
{
    QList<int> channels;
    for (const QModelIndex &index : selectionModel()->selectedIndexes()) {
        if (index.column() == FrequencyColumn)
            channels << index.row();
    }
    if (channels.isEmpty())
        channels << currentChannel();
    std::sort(channels.begin(), channels.end());
    return channels;
}

QLineEdit *ChannelGrid::currentEditor() const
{
    return editorOf(currentChannel());
}

int ChannelGrid::currentChannel() const
{
    return qMax(0, currentRow());
}

void ChannelGrid::setCurrentChannel(int channel)
{
    commitEditor();
    // The view's own call also starts the next Shift+arrow range here.
    const QModelIndex cell = model()->index(channel, FrequencyColumn);
    setCurrentIndex(cell);
    selectionModel()->select(cell, QItemSelectionModel::ClearAndSelect);
    showEditor();
}

void ChannelGrid::commitEditor()
{
    if (QWidget *editor = indexWidget(currentIndex())) {
        commitData(editor);
        QTableWidget::closeEditor(editor, QAbstractItemDelegate::NoHint);
        Q_EMIT typingChanged();
    }
}

void ChannelGrid::showEditor()
{
    if (state() != EditingState && isVisible())
        edit(currentIndex());
}

bool ChannelGrid::holdsTyping() const
{
    for (int channel = 0; channel < ChannelCount; ++channel) {
        if (const QLineEdit *editor = editorOf(channel);
            editor && editor->text() != item(channel, FrequencyColumn)->text())
            return true;
    }
    return false;
}

void ChannelGrid::discardTyping()
{
    for (int channel = 0; channel < ChannelCount; ++channel) {
        if (QLineEdit *editor = editorOf(channel))
            editor->setText(item(channel, FrequencyColumn)->text());
    }
}

bool ChannelGrid::edit(const QModelIndex &index, EditTrigger trigger, QEvent *event)
{
    if (m_mouseSelecting)
        return false;
    const bool editing = QTableWidget::edit(index, trigger, event);
    if (auto *editor = qobject_cast<QLineEdit *>(indexWidget(index)))
        connect(editor, &QLineEdit::textChanged, this, &ChannelGrid::typingChanged,
                Qt::UniqueConnection);
    return editing;
}

void ChannelGrid::commitData(QWidget *editor)
{
    int channel = 0;
    while (channel < ChannelCount && editorOf(channel) != editor)
        ++channel;
    const bool known = channel < ChannelCount;
    const QString before = known ? item(channel, FrequencyColumn)->text() : QString();
    QTableWidget::commitData(editor);
    if (known && item(channel, FrequencyColumn)->text() != before)
        Q_EMIT channelTyped(channel, before);
}

void ChannelGrid::closeEditor(QWidget *editor, QAbstractItemDelegate::EndEditHint hint)
{
    QTableWidget::closeEditor(editor, hint);
    Q_EMIT typingChanged();
    // Reopen once the view has finished moving to the next cell.
    QTimer::singleShot(0, this, &ChannelGrid::showEditor);
}

void ChannelGrid::focusInEvent(QFocusEvent *event)
{
    QTableWidget::focusInEvent(event);
    showEditor();
}

void ChannelGrid::mousePressEvent(QMouseEvent *event)
{
    m_mouseSelecting = event->button() == Qt::LeftButton;
    QTableWidget::mousePressEvent(event);
}

void ChannelGrid::mouseReleaseEvent(QMouseEvent *event)
{
    const bool selecting = m_mouseSelecting;
    m_mouseSelecting = false;
    QTableWidget::mouseReleaseEvent(event);
    // The editor opens on the cell where the range ended, which is the current one.
    if (selecting)
        showEditor();
}
