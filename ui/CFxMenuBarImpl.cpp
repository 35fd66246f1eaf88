#include "CFxMenuBarImpl.h"

CFxMenuBarImpl::CFxMenuBarImpl(QWidget* parent) : QMenuBar(parent) {}

CFxMenuBarImpl::~CFxMenuBarImpl() = default;
