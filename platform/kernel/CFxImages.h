#pragma once
// The image list of an extension-API object: the images that extensions paint for one document.
// Each API object holds one; the dialog library receives its address when the object is attached
// to a document. It holds no images yet: painting images into it is still to come.

class CFxImages {
public:
    CFxImages() = default;
    CFxImages(const CFxImages&) = delete;
    CFxImages& operator=(const CFxImages&) = delete;
};
