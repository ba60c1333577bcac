#pragma once

#include "drawing/styles/TextStyle.h"

#include <atomic>
#include <cstdint>

// A text style that texts made alike hold once (the lines of an imported
// note): read through freely, copied the first time its holder edits it.
// A style once edited through Edit() is its holder's alone for good, so a
// reference Edit() gave out never reaches a copy made afterwards.
class CSharedTextStyle
{
public:
    // The default style.
    CSharedTextStyle();
    explicit CSharedTextStyle(const CTextStyle& style);
    CSharedTextStyle(const CSharedTextStyle& other);
    CSharedTextStyle& operator=(const CSharedTextStyle& other);
    CSharedTextStyle& operator=(const CTextStyle& style);
    ~CSharedTextStyle();

    const CTextStyle& operator*() const { return m_node->style; }
    const CTextStyle* operator->() const { return &m_node->style; }
    // This holder's own style, to change.
    CTextStyle& Edit();
    bool SharedWith(const CSharedTextStyle& other) const { return m_node == other.m_node; }
    // Whether the style held is this one to the bit, so that a text made
    // with either is the same.
    bool Holds(const CTextStyle& style) const;

private:
    struct Node {
        explicit Node(const CTextStyle& s) : style(s) {}
        std::atomic<int32_t> refs{1};
        bool own = false; // given out through Edit(): never shared again
        CTextStyle style;
    };
    static Node* DefaultNode();
    static Node* Share(Node* node);
    static void Release(Node* node);

    Node* m_node;
};
