/*
 * Numbers runs and raises each previous run's shared flag before starting the next.
 */
#include "Platform/RunGuard.h"

RunGuard::~RunGuard()
{
    cancel();
}

RunGuard::Ticket RunGuard::start()
{
    cancel();
    Ticket next;
    next.m_number = m_current.m_number + 1;
    // A new flag for each run, so earlier tickets keep their own flag, which is already set.
    next.m_token.m_flag = std::make_shared<std::atomic<bool>>(false);
    m_current = next;
    return next;
}

void RunGuard::cancel()
{
    if (m_current.m_token.m_flag)
        m_current.m_token.m_flag->store(true, std::memory_order_relaxed);
}
