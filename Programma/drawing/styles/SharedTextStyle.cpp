/*
 * Shares one reference-counted style node among many holders and splits a holder off when it
 * changes the style. Share and Release carry the counting for the constructors, assignments and
 * destructor. Edit marks its node as own, and Share clones such a node instead of counting it, so
 * an own node keeps a count of exactly 1.
 */
#include "drawing/styles/SharedTextStyle.h"

#include <bit>

namespace {

bool SameBits(float a, float b)
{
    // Unlike ==, this tells 0.0 from -0.0 and finds a NaN equal to itself when the bits match.
    return std::bit_cast<uint32_t>(a) == std::bit_cast<uint32_t>(b);
}

} // namespace

CSharedTextStyle::Node* CSharedTextStyle::DefaultNode()
{
    // Held by this function for the program's life: never freed, never own.
    static Node* const node = new Node(CTextStyle());
    return node;
}

CSharedTextStyle::Node* CSharedTextStyle::Share(Node* node)
{
    if (node->own)
        return new Node(node->style);
    node->refs.fetch_add(1, std::memory_order_relaxed);
    return node;
}

void CSharedTextStyle::Release(Node* node)
{
    if (node->refs.fetch_sub(1, std::memory_order_acq_rel) == 1)
        delete node;
}

CSharedTextStyle::CSharedTextStyle() : m_node(Share(DefaultNode())) {}

CSharedTextStyle::CSharedTextStyle(const CTextStyle& style) : m_node(new Node(style)) {}

CSharedTextStyle::CSharedTextStyle(const CSharedTextStyle& other) : m_node(Share(other.m_node)) {}

CSharedTextStyle& CSharedTextStyle::operator=(const CSharedTextStyle& other)
{
    if (m_node != other.m_node) {
        // The new node is secured before the old one is released, so a failed allocation leaves
        // this holder unchanged.
        Node* shared = Share(other.m_node);
        Release(m_node);
        m_node = shared;
    }
    return *this;
}

CSharedTextStyle& CSharedTextStyle::operator=(const CTextStyle& style)
{
    // Alone, the style is written over where it is (a reference Edit() gave
    // stays good); shared, the others keep theirs.
    if (m_node->refs.load(std::memory_order_acquire) == 1) {
        m_node->style = style;
    } else {
        Release(m_node);
        m_node = new Node(style);
    }
    return *this;
}

CSharedTextStyle::~CSharedTextStyle()
{
    Release(m_node);
}

CTextStyle& CSharedTextStyle::Edit()
{
    // The acquire load pairs with the release in other holders' Release: once the count reads 1,
    // their last use of the node is over and writing in place is possible. The default node also
    // counts its static holder, so a holder of it sees at least 2 and gets a copy.
    if (m_node->refs.load(std::memory_order_acquire) != 1) {
        Node* copy = new Node(m_node->style);
        Release(m_node);
        m_node = copy;
    }
    m_node->own = true;
    return m_node->style;
}

bool CSharedTextStyle::Holds(const CTextStyle& style) const
{
    const CTextStyle& held = m_node->style;
    return held.name == style.name && held.face == style.face && held.styleByte == style.styleByte &&
           held.backwards == style.backwards && held.upsideDown == style.upsideDown &&
           SameBits(held.height, style.height) && SameBits(held.widthFactor, style.widthFactor) &&
           SameBits(held.slant, style.slant);
}
