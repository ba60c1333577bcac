#pragma once

// Installs the window implementations of the services that model code calls
// upward: progress shown in the "Working..." window, the busy cursor and
// the hand-over of simulation jobs.
// Call once after the QApplication exists; the returned object keeps them
// installed until it is destroyed.
class CModelServices
{
public:
    CModelServices();
    ~CModelServices();
    CModelServices(const CModelServices&) = delete;
    CModelServices& operator=(const CModelServices&) = delete;

private:
    struct Impl;
    Impl* m_impl;
};
