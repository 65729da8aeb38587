// The toolkit's toolbox: static operations for everything that is neither a field nor a
// container. Every member is exported; client modules call them too.
#pragma once

#include "bx_string.h"
#include "korv.h"
#include "kvarray.h"
#include "kvdbid.h"

class KvDbObject;
class KvDbEntity;
class KvDbObjectIdBx_GdlistNonvirtual;
class Bx_SelectionBx_GdlistVirtual;
class Bx_SelectionSet;
struct resbuf;

// Non-zero: the entity walks get entities through a host transaction instead of opening them.
extern int useTransaction;

class Bx_Util {
public:
    Bx_Util() = delete;

    // ---------------------------------------------------------------------------------------
    // Entity walks
    // ---------------------------------------------------------------------------------------

    // The walks go through the block records of the current drawing (records of external
    // references are left out) and append heap copies of the ids of the entities they collect.
    // A filter (null for none) is tested on each entity's own data (bx_entity_filter.h). A walk of
    // a named record also walks the block definitions its block references use, each once. Top
    // level only keeps entities of model and paper space; visible only keeps entities shown
    // (visibleOnGraphicsScreen). A failed walk prints the database error ("Error: A drawing
    // database operation failed.", as every operation here that cannot read the drawing) and gives
    // 0, else 1.

    // 1 when no block record holds an entity, 0 when one does or the walk failed.
    static int isDataBaseEmpty();
    // The same for the named record (every record for null).
    static int isBlockEmpty(const char* blockName, int visibleOnly);
    static int getAllObjIdsInDataBase(KvDbObjectIdBx_GdlistNonvirtual& ids, int topLevelOnly,
                                      const resbuf* filter = nullptr);
    // Every record for a null name.
    static int getAllObjIdsInBlock(KvDbObjectIdBx_GdlistNonvirtual& ids, const char* blockName,
                                   int visibleOnly, int topLevelOnly,
                                   const resbuf* filter = nullptr);
    // allVisible becomes 0 when visible only left an entity out, else 1.
    static int getAllObjIdsInBlock(KvDbObjectIdBx_GdlistNonvirtual& ids, const char* blockName,
                                   int visibleOnly, int topLevelOnly, int& allVisible,
                                   const resbuf* filter = nullptr);
    // Top level only; the visibility of each collected entity (KvDb::Visibility) is appended in
    // step with its id.
    static int getTopLevelObjsAndVisibility(KvDbObjectIdBx_GdlistNonvirtual& ids,
                                            const char* blockName, KvDbIntArray& visibilities,
                                            const resbuf* filter = nullptr);

    // A list of block-reference ids the selection code hands around; not owned.
    static void setDatabaseInserts(KvDbObjectIdBx_GdlistNonvirtual* inserts) {
        mpAllInserts = inserts;
    }
    static KvDbObjectIdBx_GdlistNonvirtual* databaseInserts() { return mpAllInserts; }
    static KvDbObjectIdBx_GdlistNonvirtual* mpAllInserts;

    // ---------------------------------------------------------------------------------------
    // Labels, number texts and break check
    // ---------------------------------------------------------------------------------------

    // Viewport: the host variable CVPORT, written as a 16-bit integer. 0 when it cannot be read.
    static int currentViewport();
    static void setCurrentViewport(int viewport);

    // Number texts. Every text is written into a caller's buffer of at least kNumberTextSize
    // bytes and cut to it (at a character boundary).
    static constexpr int kNumberTextSize = 40;

    // The largest and smallest values (+/-99999999.0) give the general display labels of the
    // largest and smallest keywords; an angle goes through ConvertRadiansToString; any other
    // value is decimal, or scientific when the decimal text is longer than 16 characters, with
    // "%" appended for a percentage. Precision -1 is the drawing's current one. Gives 1.
    static int convertDoubleToString(double value, char* out, int angle, int percentage,
                                     int precision);
    // The largest and smallest keyword labels in any letter case, an angle in the drawing's
    // angle units (out is 0 on refusal), or a decimal number with trailing "%" signs dropped for
    // a percentage (out is left alone on refusal). 1 or 0.
    static int convertStringToDouble(const Bx_Str& text, double* out, int angle, int percentage);
    // "%d"; out needs room for 12 bytes. 1 when a character was written.
    static int convertIntToString(int value, char* out);
    // Digits, with an optional leading sign; a lone sign reads 0. Refuses (0, out left alone)
    // the empty text, any other character and values outside int.
    static int convertStringToInt(const Bx_Str& text, int* out);

    // Angle texts in the drawing's angle units (AUNITS; precision -1 means AUPREC).
    static void ConvertRadiansToString(double radians, char* out, int precision);
    // out is 0 first and stays 0 on refusal. 1 or 0.
    static int ConvertStringToRadians(const char* text, double* out);
    // A value in the current angle unit to radians; 0 with the value left alone when AUNITS
    // cannot be read or lies outside 0 to 4.
    static int ConvertDoubleToRadians(double& value);

    // Keyword labels: local label, " _", English label; a label without " _" is both. A label
    // may be a phrase; its keyword is the word holding the abbreviation marker "," or else the
    // first upper-case letter.
    // Local label without its abbreviation.
    static Bx_Str GetPromptDisplayLabel(const Bx_Str& label);
    // Prompt display label, cut further for Japanese, Chinese and Korean users.
    static Bx_Str GetGeneralDisplayLabel(const Bx_Str& label);
    // English keyword without its abbreviation: what an answer is compared with.
    static Bx_Str GetCompareLabel(const Bx_Str& label);
    // Local keyword (the English one for Japanese, Chinese and Korean users), upper-cased
    // before its ",".
    static Bx_Str GetTranslatedKeyWordLabel(const Bx_Str& label);
    static Bx_Str GetEnglishKeyWordLabel(const Bx_Str& label);
    // Adds a label's keywords to a host keyword list ("local ... _English ..."); an empty list
    // becomes the label. 0 for a list without " _", which is left alone.
    static int AddKeywordToKeywordList(Bx_Str& list, const Bx_Str& label);

    // Break check, for long loops: shows a spinner on the command line once the process timer
    // has run for 3 seconds, and gives 1 once the user asked to break (sticky until
    // ResetBreakFlag).
    static int CheckBreak();
    static void ResetBreakFlag();
    static void ResetTimer();
    static void SetProcessTimerOn();
    static void SetProcessTimerOff();
    static int ProcessTimerOn();
    // Seconds since midnight, universal time.
    static long GetTime();

    // ---------------------------------------------------------------------------------------
    // Database object access
    // ---------------------------------------------------------------------------------------

    // Opens an object; while the host's transaction manager has active transactions the object
    // is got through it instead. eNullObjectId for the null id; obj is null on failure.
    static Korv::ErrorStatus openObject(KvDbObject*& obj, KvDbObjectId id, KvDb::OpenMode mode,
                                        int openErased = 0);
    // The same for an entity: another object is closed again and eNotThatKindOfClass given (or
    // the status of a close that failed).
    static Korv::ErrorStatus openObject(KvDbEntity*& ent, KvDbObjectId id, KvDb::OpenMode mode,
                                        int openErased = 0);
    // Closes what openObject opened; under active transactions the object stays with them and
    // their graphics are flushed. Null gives eOk.
    static Korv::ErrorStatus closeObject(KvDbObject* obj);

    // Visibility, subentities included; set only when force is 1 or it differs.
    static Korv::ErrorStatus setEntVis(KvDbEntity* ent, KvDb::Visibility visibility, int force);
    // Opens the object for write: its open status, eNotAnEntity, or that of setEntVis.
    static Korv::ErrorStatus setIdVis(KvDbObjectId id, KvDb::Visibility visibility, int force);
    // visible non-zero shows the entity, zero hides it. 1 on success, else 0.
    static int setEnameVisibility(const long* name, int visible, int force);

    // Looks a name up in the current drawing's table (erased records are not found): 1 with the
    // record's id, else 0. A table that cannot be opened prints the database error.
    static int layerTableSearch(const Bx_Str& name, KvDbObjectId& id);
    static int layerTableSearch(const Bx_Str& name);
    static int linetypeTableSearch(const Bx_Str& name, KvDbObjectId& id);
    static int linetypeTableSearch(const Bx_Str& name);
    static int blockTableSearch(const Bx_Str& name, KvDbObjectId& id);
    static int blockTableSearch(const Bx_Str& name);

    // 1 when the entity lies in the current space: paper space while CVPORT is 1, else model
    // space. Entities of block definitions lie in neither.
    static int validSpace(KvDbEntity* ent);
    // 0 when the entity's layer is locked, frozen or off, else 1 (also when it cannot be read,
    // after the database error).
    static int validLayer(KvDbEntity* ent);
    static int validLayerAndSpace(KvDbEntity* ent);
    // 0 for an invisible entity or one on a frozen or off layer, else 1 (locked layers show).
    static int visibleOnGraphicsScreen(KvDbEntity* ent);

    // The value type a group code carries (entity kind 7, or 3 for codes up to 15, makes 10 to
    // 19 2-D points). xdata is set to 1 for extended-data codes (1000 to 2000) and 0 for the
    // others up to 2000; codes above 2000 are value types already and give themselves.
    static short dxftype(short code, short kind, int* xdata);
    // A deep copy, value by value type; the caller frees it with kds_relrb.
    static resbuf* copyChain(const resbuf* chain);

    // Unlocks every locked layer of the current drawing and remembers it; the relock locks the
    // remembered layers again and forgets them. KV_NORM or KV_ERROR (after the database error).
    static int unlockAllLockedLayers();
    static int lockAllUnlockedLayers();

    // Lists the drawing's group names on the text screen in columns: 1, or 0 when there are
    // none ("The drawing has no groups.") or they cannot be read.
    static int DisplayExistingGroups();

    // ---------------------------------------------------------------------------------------
    // Temporary graphics and redraw
    // ---------------------------------------------------------------------------------------

    // Vector chains: a colour (KV_T_SHORT) first, then pairs of points (KV_T_3DPOINT, user
    // coordinates), each pair one vector. The chain belongs to whoever holds the reference.

    // A line from from to to with an arrowhead at to (sized from VIEWSIZE): the chain is built
    // into chain (releasing what it held) and drawn in every viewport. The draw result; 0, and
    // the chain untouched, when the points are equal.
    static int drawTempLineAndArrow(const double from[3], const double to[3], int colour,
                                    resbuf*& chain);
    // The same with a chain of its own, released afterwards.
    static int drawTempLineAndArrow(const double from[3], const double to[3], int colour);
    // Draws a chain again in every viewport (colour -1 keeps its own), with no entities to
    // redraw; or redrawing the selections' entities after it in each viewport.
    static int drawTempLineAndArrow(resbuf* chain, int colour);
    static int drawTempLineAndArrow(resbuf* chain, const Bx_SelectionBx_GdlistVirtual& entities,
                                    int colour);
    // Draws the chain in each viewport of the array (every viewport of the host's list when it
    // is empty) with kds_grvecs, the colour written into the chain (-1 keeps the chain's own),
    // and redraws the selections' entities after it. In a viewport whose view direction runs
    // along the shaft (the first vector) the chain's third to tenth points are left out and a
    // cross marks the shaft's end. CVPORT is restored. 1, or 0 after the database error for a null
    // chain or no viewport list.
    static int drawResbuf(resbuf* chain, KvDbIntArray viewports, int colour);
    static int drawResbuf(resbuf* chain, const Bx_SelectionBx_GdlistVirtual& entities, int colour);
    static int drawResbuf(resbuf* chain, KvDbIntArray viewports,
                          const Bx_SelectionBx_GdlistVirtual& entities, int colour);

    // kds_redraw of the entity with the mode in every viewport, CVPORT restored. The error "The
    // list of viewports is not available." when the host cannot give it.
    static void redrawEntity(const long name[2], int mode);
    // Each selection's entity redrawn with the mode in the first viewport of the host's list, or
    // in every viewport when allViewports is non-zero; CVPORT restored; the viewport-list error as
    // above.
    static void redrawEntities(const Bx_SelectionBx_GdlistVirtual& sels, int mode,
                               int allViewports);
    // The same for the field's selections; nothing for null.
    static void redrawEntities(Bx_SelectionSet* set, int mode, int allViewports);

    // ---------------------------------------------------------------------------------------
    // Command line
    // ---------------------------------------------------------------------------------------

    // A line feed on the command line while input is interactive (Bx_Command::interactive).
    static void crlf();
};
