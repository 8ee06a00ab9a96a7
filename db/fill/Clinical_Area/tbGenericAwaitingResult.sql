-- The rows the triggers on the master of charges, the cash assessments and the patient master would have
-- written, for a file made before the table: per patient and revenue, the charges awaiting a result and
-- the module's paid, valid cash assessments without one, with the patient's last name.
INSERT INTO Clinical_Area..tbGenericAwaitingResult (HospNum, RevenueID, LastName, Charges, CashRows)
SELECT w.HospNum, w.RevenueID,
       (SELECT m.LastName FROM Patient_Data..tbMaster m WHERE m.HospNum = w.HospNum),
       SUM(w.Charges), SUM(w.CashRows)
  FROM (SELECT g.HospNum, g.RevenueID, 1 AS Charges, 0 AS CashRows
          FROM Clinical_Area..tbGenericMaster g
         WHERE g.RecordStatus = 'X' AND g.HospNum IS NOT NULL AND g.RevenueID IS NOT NULL
        UNION ALL
        SELECT a.HospNum, a.RevenueID, 0, 1
          FROM Billing..tbCashAssessment a
         WHERE a.RefNum LIKE 'GC%' AND a.ORNumber IS NOT NULL AND a.ORNumber <> '' AND a.RecordStatus = '1'
           AND a.GCResultID IS NULL AND a.HospNum IS NOT NULL AND a.RevenueID IS NOT NULL) w
 GROUP BY w.HospNum COLLATE NOCASE, w.RevenueID COLLATE NOCASE;
