// CDocTemplate and CMultiDocTemplate: the tie of a document class, a frame class and a view
// class to a resource id. The template creates the three together, names new documents from
// its document string and keeps the list of its open documents.
#pragma once

#include <string>
#include <vector>

#include "platform/framework/window/CmdTarget.h"

class CDocument;
class CFrameWnd;

class CDocTemplate : public CCmdTarget {
  DECLARE_DYNAMIC(CDocTemplate)
 public:
  // Fields of the document string, newline-separated, in this order.
  enum DocStringIndex {
    windowTitle,
    docName,
    fileNewName,
    filterName,
    filterExt,
    regFileTypeId,
    regFileTypeName,
  };

  ~CDocTemplate() override;

  BOOL GetDocString(std::string& rString, DocStringIndex index) const;

  // Opens a document: a new one when lpszPathName is null, else the named file. The new
  // document's frame is shown when bMakeVisible. Null if anything fails.
  virtual CDocument* OpenDocumentFile(LPCTSTR lpszPathName, BOOL bMakeVisible = TRUE) = 0;
  virtual CDocument* CreateNewDocument();
  // A new frame with a new view on pDoc; pOther (an existing frame) is a model for it.
  virtual CFrameWnd* CreateNewFrame(CDocument* pDoc, CFrameWnd* pOther);
  virtual void InitialUpdateFrame(CFrameWnd* pFrame, CDocument* pDoc, BOOL bMakeVisible = TRUE);
  virtual void SetDefaultTitle(CDocument* pDocument) = 0;

  virtual void AddDocument(CDocument* pDoc);
  virtual void RemoveDocument(CDocument* pDoc);
  const std::vector<CDocument*>& Documents() const { return m_docList; }
  // The open document with this path, if any.
  CDocument* FindDocument(const std::string& pathName) const;
  void CloseAllDocuments(BOOL bEndSession);
  BOOL SaveAllModified();

  const CRuntimeClass* m_pDocClass;
  const CRuntimeClass* m_pFrameClass;
  const CRuntimeClass* m_pViewClass;

 protected:
  CDocTemplate(UINT nIDResource, const CRuntimeClass* pDocClass, const CRuntimeClass* pFrameClass,
               const CRuntimeClass* pViewClass);

  UINT m_nIDResource;
  std::string m_strDocStrings;
  std::vector<CDocument*> m_docList;
};

class CMultiDocTemplate : public CDocTemplate {
  DECLARE_DYNAMIC(CMultiDocTemplate)
 public:
  CMultiDocTemplate(UINT nIDResource, const CRuntimeClass* pDocClass,
                    const CRuntimeClass* pFrameClass, const CRuntimeClass* pViewClass);

  CDocument* OpenDocumentFile(LPCTSTR lpszPathName, BOOL bMakeVisible = TRUE) override;
  // "Kest1", "Kest2", ...: the document name and a count of the new documents made.
  void SetDefaultTitle(CDocument* pDocument) override;

  UINT m_nUntitledCount = 0;
};
