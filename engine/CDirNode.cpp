#include "engine/CDirNode.h"

namespace engine {

CDirNode::CDirNode(CDirNode* parent, const std::string& name) : m_name(name), m_parent(parent) {}

namespace {

// Deletes a node with its sibling chain and everything below, without recursion: each
// first child is rotated into the chain in front of its parent, so the tree unrolls into
// one chain that is freed node by node.
void DeleteChain(CDirNode* node) {
    while (node != nullptr) {
        if (CDirNode* child = node->m_firstChild) {
            node->m_firstChild = child->m_next;
            child->m_next = node;
            node = child;
        } else {
            CDirNode* next = node->m_next;
            node->m_next = nullptr;
            delete node;
            node = next;
        }
    }
}

} // namespace

CDirNode::~CDirNode() {
    DeleteChain(m_next);
    DeleteChain(m_firstChild);
}

void CDirNode::AddChild(const std::string& name) {
    CDirNode* child = new CDirNode(this, name);
    if (m_firstChild == nullptr) {
        m_firstChild = child;
    } else {
        m_lastChild->m_next = child;
    }
    m_lastChild = child;
}

std::string CDirNode::GetRelativePath() const {
    size_t length = 0;
    for (const CDirNode* node = this; node->m_parent != nullptr; node = node->m_parent) {
        length += node->m_name.size() + 1;
    }
    std::string path(length, '/');
    for (const CDirNode* node = this; node->m_parent != nullptr; node = node->m_parent) {
        length -= node->m_name.size() + 1;
        path.replace(length, node->m_name.size(), node->m_name);
    }
    return path;
}

} // namespace engine
