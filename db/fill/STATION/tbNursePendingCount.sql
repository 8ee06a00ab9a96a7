-- The counts the triggers on the ward requests would have kept, for a file made before the table: the
-- open requests (RecordStatus empty) of each department.
INSERT INTO STATION..tbNursePendingCount (RevenueID, Pending)
SELECT RevenueID, COUNT(*)
  FROM STATION..tbNurseCommunicationFile
 WHERE coalesce(RecordStatus, '') = '' AND RevenueID IS NOT NULL
 GROUP BY RevenueID;
