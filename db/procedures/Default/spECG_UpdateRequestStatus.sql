-- Marks the ECG or Holter request as resulted, so that the next load opens it for viewing.
CREATE PROCEDURE spECG_UpdateRequestStatus
    @RequestNum varchar(20)
AS
UPDATE tbECGMaster SET ResultStatus = 'Z'
 WHERE RequestNum = RTRIM(LTRIM(@RequestNum));
