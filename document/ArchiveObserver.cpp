/*
 * Ties an observer's registration to the lifetime of a handle: constructing subscribes, and Reset,
 * reached from the destructor and move assignment, unsubscribes. A null document marks an empty
 * handle.
 */
#include "ArchiveObserver.h"

#include <utility>

#include "VaultpryDoc.h"

ArchiveSubscription::ArchiveSubscription(CVaultpryDoc* document, IArchiveObserver* observer)
    : m_document(document), m_observer(observer)
{
    if (m_document)
        m_document->Subscribe(m_observer);
}

ArchiveSubscription::~ArchiveSubscription()
{
    Reset();
}

// The source is left null, so its destructor unsubscribes nothing and the registration stays in
// place.
ArchiveSubscription::ArchiveSubscription(ArchiveSubscription&& other) noexcept
    : m_document(std::exchange(other.m_document, nullptr)), m_observer(std::exchange(other.m_observer, nullptr))
{}

ArchiveSubscription& ArchiveSubscription::operator=(ArchiveSubscription&& other) noexcept
{
    if (this != &other) {
        // Ends this handle's own subscription before its pointers are overwritten.
        Reset();
        m_document = std::exchange(other.m_document, nullptr);
        m_observer = std::exchange(other.m_observer, nullptr);
    }
    return *this;
}

void ArchiveSubscription::Reset()
{
    if (m_document)
        m_document->Unsubscribe(m_observer);
    m_document = nullptr;
    m_observer = nullptr;
}
