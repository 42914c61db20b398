#include "ChannelMarks.h"

#include "app/ChannelGrid.h"
#include "channels/UploadPlan.h"

namespace {
const QColor NotSentColour(255, 196, 128);
const QColor RoundedColour(255, 238, 150);
const QColor DifferentColour(235, 110, 110);
} // namespace

ChannelMarks::ChannelMarks(ChannelGrid *grid)
    : QObject(grid)
    , m_grid(grid)
    , m_labelBackground(grid->item(0, ChannelGrid::LabelColumn)->background())
{
    connect(grid->model(), &QAbstractItemModel::dataChanged, this,
            [this](const QModelIndex &topLeft, const QModelIndex &bottomRight,
                   const QList<int> &roles) {
                // The marks themselves change other roles.
                if (bottomRight.column() < ChannelGrid::FrequencyColumn
                    || topLeft.column() > ChannelGrid::FrequencyColumn
                    || !(roles.isEmpty() || roles.contains(Qt::DisplayRole)
                         || roles.contains(Qt::EditRole)))
                    return;
                textsChanged(topLeft.row(), bottomRight.row());
            });
    for (int channel = 0; channel < ChannelCount; ++channel)
        showWarning(channel);
}

void ChannelMarks::markDifferences(const QList<ChannelDifference> &differences)
{
    clearDifferences();
    for (const ChannelDifference &difference : differences) {
        QTableWidgetItem *label = m_grid->item(difference.channel, ChannelGrid::LabelColumn);
        label->setBackground(DifferentColour);
        label->setToolTip(QStringLiteral("The receiver holds ") + difference.receiverText
                          + QStringLiteral(" MHz on this channel."));
        m_marked << difference.channel;
    }
}

void ChannelMarks::textsChanged(int firstChannel, int lastChannel)
{
    for (int channel = firstChannel; channel <= lastChannel; ++channel)
        showWarning(channel);
    clearDifferences();
}

void ChannelMarks::showWarning(int channel)
{
    QTableWidgetItem *cell = m_grid->item(channel, ChannelGrid::FrequencyColumn);
    const CellCheck check = checkCell(cell->text());
    cell->setToolTip(cellWarning(check));
    if (check.upload == CellUpload::NotAFrequency)
        cell->setBackground(NotSentColour);
    else if (check.upload == CellUpload::Rounded)
        cell->setBackground(RoundedColour);
    else
        cell->setData(Qt::BackgroundRole, QVariant());
}

void ChannelMarks::clearDifferences()
{
    for (const int channel : std::as_const(m_marked)) {
        QTableWidgetItem *label = m_grid->item(channel, ChannelGrid::LabelColumn);
        label->setBackground(m_labelBackground);
        label->setToolTip(QString());
    }
    m_marked.clear();
}
