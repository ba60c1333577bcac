#pragma once

// Shows the busy cursor while model code works. The application installs its
// implementation (an override cursor, nested calls counted); the default does
// nothing.
class IWaitCursorService
{
public:
    virtual ~IWaitCursorService() = default;
    virtual void BeginWaitCursor() = 0;
    virtual void EndWaitCursor() = 0;
};

// Installs a service (null restores the default) and returns the previous one.
IWaitCursorService* SetWaitCursorService(IWaitCursorService* service);
IWaitCursorService* GetWaitCursorService();

// The busy cursor for the life of the scope.
class CWaitCursor
{
public:
    CWaitCursor();
    ~CWaitCursor();
    CWaitCursor(const CWaitCursor&) = delete;
    CWaitCursor& operator=(const CWaitCursor&) = delete;
};
