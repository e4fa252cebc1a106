#include "AppState.h"

AppState::AppState(QObject *parent)
    : QObject(parent)
{
}

AppState::~AppState() = default;

void AppState::setSelectedPage(Page page)
{
    // Every assignment is announced, equal or not: views observe assignments.
    m_selectedPage = page;
    emit selectedPageChanged();
}
